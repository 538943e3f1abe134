#include "lib/setup_app.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>

#include <cerrno>

#include "access/file_scope.hpp"
#include "access/link_free_path.hpp"
#include "lib/document_path_for_page.hpp"
#include "lib/pending_file.hpp"
#include "lib/universe_path_from.hpp"

namespace fabulanos {

void setup_app(const std::vector<std::string>& arguments, const SetupTargets& targets) {
  if (targets.has_updater_entry) targets.register_update_services();
  const auto argument = universe_path_from(arguments);
  if (!argument) return;
  auto path = launch_document_path_for_page(*argument);
  grant_handed_over_document(targets.file_scope, path);
  if (targets.read_text_ahead) targets.read_text_ahead(path);
  targets.pending_file.store(std::move(path));
}

void grant_handed_over_document(FileScope& scope, const std::string& path) noexcept {
  try {
    // Security check: the path is resolved once, and what is examined and granted is exactly
    // that answer, opened without following any link. Another process that swaps the document
    // for a link meanwhile makes the open fail; it never gets the link's target examined or
    // granted in the document's place.
    const auto target = scope.resolve(path);
    const FileDescriptor opened = target ? open_link_free(*target, O_PATH) : FileDescriptor();
    struct stat status {};
    if (!opened.valid() || fstat(opened.get(), &status) != 0) {
      const int error_number = target ? errno : ELOOP;
      scope.refuse_file(path, "cannot open " + path + ": " + g_strerror(error_number));
    } else if (!S_ISREG(status.st_mode) || !has_document_ending(target->filename().native())) {
      scope.refuse_file(path, "not a universe document: " + path);
    } else {
      scope.grant_resolved_file(*target);
    }
  } catch (const std::exception&) {
    // The page's read of the document then fails with the scope's own text.
  }
}

}  // namespace fabulanos
