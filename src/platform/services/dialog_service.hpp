#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

typedef struct _GtkWindow GtkWindow;
typedef struct _GtkFileChooserNative GtkFileChooserNative;
typedef struct _GtkNativeDialog GtkNativeDialog;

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
  ~DialogService();
  DialogService(const DialogService&) = delete;
  DialogService& operator=(const DialogService&) = delete;

  void open(const FileDialogOptions& options, PathAnswer answer);
  void save(const FileDialogOptions& options, PathAnswer answer);
  void message(const MessageOptions& options, std::function<void()> closed);
  // Builds the save dialog before the first save needs it, which then only shows it: a window's first file
  // chooser costs far more to build than to show.
  void build_save_ahead();

 private:
  void choose(bool saving, const FileDialogOptions& options, PathAnswer answer);
  // Whether the kept save dialog can show this call at once: it is closed, and in the call's folder (a dialog
  // goes to another folder in the background, so a name entered at once could land in the old one).
  bool kept_save_fits(const FileDialogOptions& options) const;
  void show_kept_save(const FileDialogOptions& options, PathAnswer answer);
  GtkFileChooserNative* kept_save();
  static void on_kept_save_response(GtkNativeDialog* dialog, int response, void* self);

  FileScope& scope_;
  ParentWindow parent_;
  // The save dialog is built once and shown again for the later saves in the folder where it stands: building a
  // file chooser holds the window for a tenth of a second and more, showing it again a few milliseconds. Its
  // answer, while it is open.
  GtkFileChooserNative* kept_save_ = nullptr;
  // Whether it was ever shown: one built ahead stands in no folder yet, and fits any call.
  bool kept_save_shown_ = false;
  PathAnswer kept_save_answer_;
};

}  // namespace fabulanos
