#pragma once

#include <filesystem>
#include <optional>

namespace fabulanos {

// Whether self-update may be offered: only with the updater entry in the configuration, a known
// executable path, and no path component exactly "WindowsApps" (a store-managed install).
bool can_self_update(bool has_updater_entry, const std::optional<std::filesystem::path>& executable);

// The running executable's path, or nothing when the system cannot tell.
std::optional<std::filesystem::path> running_executable_path();

}  // namespace fabulanos
