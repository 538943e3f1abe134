/*
 * Works out the application's per-user directories from an environment passed in as a function, so
 * the same rules run on the real process or on a made-up set of variables. HOME is resolved first
 * because each base directory may fall back to a path below it.
 */
#include "config/application_directories.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "config/config_error.hpp"

namespace fabulanos {
namespace {

std::optional<std::filesystem::path> absolute_variable(const EnvironmentLookup& environment, std::string_view name) {
  const std::optional<std::string> value = environment(name);
  if (!value || value->empty() || value->front() != '/') return std::nullopt;
  return std::filesystem::path(*value);
}

// A null result with return code 0 means the user has no entry, so both are checked.
std::optional<std::string> password_database_home() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no limit; the fixed size then stands in.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr) {
    return std::nullopt;
  }
  // The entry's strings lie in the local buffer, so the directory is copied before returning.
  return std::string(found->pw_dir);
}

}  // namespace

ApplicationDirectories resolve_application_directories(std::string_view identifier,
                                                       const EnvironmentLookup& environment) {
  const std::optional<std::filesystem::path> home = absolute_variable(environment, "HOME");
  if (!home) throw ConfigError("the home directory is unknown: HOME is not set to an absolute path");

  const auto base = [&](std::string_view variable, std::string_view default_below_home) {
    return absolute_variable(environment, variable).value_or(*home / default_below_home);
  };
  // With HOME=/home/ana and XDG_DATA_HOME unset or "data", the base is /home/ana/.local/share. The
  // identifier must be relative: joining an absolute path would discard the base.
  const std::filesystem::path data = base("XDG_DATA_HOME", ".local/share") / identifier;
  return ApplicationDirectories{
      .config = base("XDG_CONFIG_HOME", ".config") / identifier,
      .data = data,
      .local_data = data,
      .cache = base("XDG_CACHE_HOME", ".cache") / identifier,
      .log = data / "logs",
  };
}

EnvironmentLookup process_environment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const std::string key(name);
    if (const char* value = std::getenv(key.c_str()); value != nullptr && *value != '\0') return std::string(value);
    // Reached for an unset or empty HOME only; a relative one is returned above and rejected
    // later.
    if (name == "HOME") return password_database_home();
    return std::nullopt;
  };
}

}  // namespace fabulanos
