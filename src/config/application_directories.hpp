#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fabulanos {

struct ApplicationDirectories {
  std::filesystem::path config;
  std::filesystem::path data;
  std::filesystem::path local_data;  // the same as data on Linux; the web view keeps its storage here
  std::filesystem::path cache;
  std::filesystem::path log;
};

// Answers the value of an environment variable, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Resolves the per-user directories named by `identifier` from HOME and the XDG base-directory
// variables. An XDG variable that is empty or not an absolute path counts as unset. Throws
// ConfigError when HOME is missing or relative. Touches no file.
ApplicationDirectories resolve_application_directories(std::string_view identifier,
                                                       const EnvironmentLookup& environment);

// The process environment; HOME falls back to the user's entry in the password database.
EnvironmentLookup process_environment();

}  // namespace fabulanos
