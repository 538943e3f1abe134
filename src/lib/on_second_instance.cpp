/*
 * Passes a later launch's document on to the running program: the grant is made on the calling
 * thread, while the event and the focus change are queued for the UI thread, in that order.
 */
#include "lib/on_second_instance.hpp"

#include "lib/document_path_for_page.hpp"
#include "lib/setup_app.hpp"
#include "lib/universe_path_from.hpp"

namespace fabulanos {

void on_second_instance(const LaterLaunchTargets& targets, const std::vector<std::string>& arguments,
                        const std::string& /*working_directory: deliberately unused*/) {
  if (const auto argument = universe_path_from(arguments)) {
    auto path = document_path_for_page(*argument);
    // Granted before the event is queued, so the decision on the file stands by the time the page
    // hears of the path.
    grant_handed_over_document(targets.file_scope, path);
    // The task owns copies of the callback and the path, because it may run after this function
    // has returned.
    targets.run_on_ui_thread([emit = targets.emit_open_universe_file, path = std::move(path)] { emit(path); });
  }
  targets.run_on_ui_thread(targets.focus_main_window);
}

}  // namespace fabulanos
