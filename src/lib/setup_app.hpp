#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fabulanos {

class FileScope;
class PendingFile;

struct SetupTargets {
  bool has_updater_entry = false;
  // Adds the services that come with the updater entry; an exception ends the start-up.
  std::function<void()> register_update_services;
  FileScope& file_scope;
  PendingFile& pending_file;
  // Starts reading the pending document's text before the page asks for it.
  std::function<void(const std::string&)> read_text_ahead = {};
};

// The setup step: runs once on the UI thread after the main window exists and before the page's
// first command is answered. With the updater entry it registers the update services; then it
// records the first document argument of `arguments` (program name first) as the pending
// document, in the form document_path_for_page gives it, after granting the file service that
// one file, and starts reading it ahead. A failed grant does not stop it.
void setup_app(const std::vector<std::string>& arguments, const SetupTargets& targets);

// Grants the file scope one handed-over document: the file its path leads to, once every link
// is followed, and only when that is a regular file whose own name ends as a document
// argument's must. The path is resolved once; the file is examined through a descriptor opened
// at that answer without following links, and exactly that answer is granted. Otherwise nothing is granted and the scope answers the page's read of the
// path with the reason (the file cannot be opened, or is no universe document), so that a link
// named like a document cannot hand the page a private file. Never throws.
void grant_handed_over_document(FileScope& scope, const std::string& path) noexcept;

}  // namespace fabulanos
