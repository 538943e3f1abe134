#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fabulanos {

class FileScope;

struct LaterLaunchTargets {
  FileScope& file_scope;
  // Queues work for the UI thread's event loop; queued work runs in the order given.
  std::function<void(std::function<void()>)> run_on_ui_thread;
  // Both run on the UI thread; their failures are theirs to swallow.
  std::function<void(const std::string& path)> emit_open_universe_file;
  std::function<void()> focus_main_window;
};

// A later launch forwarded its arguments (program name first) and working directory. Its first
// document argument is granted (see grant_handed_over_document) and announced to the page as
// "open-universe-file", as written but for a ".." (see document_path_for_page); then the main
// window is brought forward, with or without a document. The working directory is not applied:
// a relative path is handed over as it came.
//
// Threads: runs on the single-instance service's bus thread and never waits for the UI thread.
void on_second_instance(const LaterLaunchTargets& targets, const std::vector<std::string>& arguments,
                        const std::string& working_directory);

}  // namespace fabulanos
