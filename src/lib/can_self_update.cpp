/*
 * Decides whether the program may replace itself, and finds its path through the link Linux keeps
 * in /proc.
 */
#include "lib/can_self_update.hpp"

#include <algorithm>
#include <system_error>

namespace fabulanos {

bool can_self_update(bool has_updater_entry, const std::optional<std::filesystem::path>& executable) {
  if (!has_updater_entry || !executable) return false;
  // Whole components are compared, with case: a folder "WindowsApps2" does not count.
  return std::ranges::none_of(
      *executable, [](const std::filesystem::path& component) { return component.native() == "WindowsApps"; });
}

std::optional<std::filesystem::path> running_executable_path() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return path;
}

}  // namespace fabulanos
