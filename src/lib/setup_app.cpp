#include "lib/setup_app.hpp"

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
    scope.grant_file(path);
  } catch (const std::exception&) {
    // The page's read of the document then fails with the scope's own text.
  }
}

}  // namespace fabulanos
