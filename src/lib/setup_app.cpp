#include "lib/setup_app.hpp"

#include <glib.h>
#include <sys/stat.h>

#include <cerrno>

#include "access/file_scope.hpp"
#include "lib/pending_file.hpp"
#include "lib/universe_path_from.hpp"

namespace fabulanos {

void setup_app(const std::vector<std::string>& arguments, const SetupTargets& targets) {
  if (targets.has_updater_entry) targets.register_update_services();
  auto path = universe_path_from(arguments);
  if (!path) return;
  grant_handed_over_document(targets.file_scope, *path);
  targets.pending_file.store(std::move(*path));
}

void grant_handed_over_document(FileScope& scope, const std::string& path) noexcept {
  try {
    const auto target = scope.resolve(path);
    struct stat status {};
    if (!target || stat(target->c_str(), &status) != 0) {
      const int error_number = target ? errno : ELOOP;
      scope.refuse_file(path, "cannot open " + path + ": " + g_strerror(error_number));
    } else if (!S_ISREG(status.st_mode) || !has_document_ending(target->filename().native())) {
      scope.refuse_file(path, "not a universe document: " + path);
    } else {
      scope.grant_file(*target);
    }
  } catch (const std::exception&) {
    // The page's read of the document then fails with the scope's own text.
  }
}

}  // namespace fabulanos
