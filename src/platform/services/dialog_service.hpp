#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

typedef struct _GtkWindow GtkWindow;

namespace fabulanos {

class FileScope;

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot: "fabulano", "png"
};

struct FileDialogOptions {
  std::optional<std::string> title;
  std::vector<FileFilter> filters;
  // For a save dialog, the proposed file name, possibly with a directory; for an open dialog, a
  // file or folder to start in.
  std::optional<std::string> default_path;
};

enum class MessageKind { info, warning, error };

struct MessageOptions {
  std::string text;
  std::optional<std::string> title;
  MessageKind kind = MessageKind::info;
};

// dialogService: native open and save dialogs and message boxes, modal to the main window.
// Each call returns at once; its answer comes later, on the UI thread, when the user closes the
// dialog. A picked file is granted to the file scope before it is answered.
//
// Threads: UI thread only.
class DialogService {
 public:
  using ParentWindow = std::function<GtkWindow*()>;
  using PathAnswer = std::function<void(std::optional<std::string> picked)>;

  DialogService(FileScope& scope, ParentWindow parent) : scope_(scope), parent_(std::move(parent)) {}

  void open(const FileDialogOptions& options, PathAnswer answer);
  void save(const FileDialogOptions& options, PathAnswer answer);
  void message(const MessageOptions& options, std::function<void()> closed);

 private:
  void choose(bool saving, const FileDialogOptions& options, PathAnswer answer);

  FileScope& scope_;
  ParentWindow parent_;
};

}  // namespace fabulanos
