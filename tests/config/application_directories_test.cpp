/*
 * Resolves the application's directories from made-up environments and compares them with expected
 * paths, so the HOME and XDG variables of the machine play no part. Each environment becomes a
 * lookup function through lookup_in, and the identifier dev.tovk.fabulanos ends up below whichever
 * base directory wins. A second test covers a HOME that cannot serve as a base.
 */
#include "config/application_directories.hpp"

#include <gtest/gtest.h>

#include <map>

#include "config/config_error.hpp"

namespace fabulanos {
namespace {

using Environment = std::map<std::string, std::string, std::less<>>;

// The returned lookup holds a reference, so the map must outlive it, as the table rows and the
// named locals below do. The map's transparent comparator, std::less<>, lets find() take a
// string_view without building a string.
EnvironmentLookup lookup_in(const Environment& environment) {
  return [&environment](std::string_view name) -> std::optional<std::string> {
    const auto found = environment.find(name);
    // An absent name gives nullopt, while a variable set to "" comes back as an empty string; the
    // resolver has to treat both as unset.
    if (found == environment.end()) return std::nullopt;
    return found->second;
  };
}

struct DirectoryCase {
  const char* name;
  Environment environment;
  const char* config;
  const char* data;
  const char* cache;
};

const DirectoryCase directory_cases[] = {
    {"defaults below HOME",
     {{"HOME", "/home/ana"}},
     "/home/ana/.config/dev.tovk.fabulanos",
     "/home/ana/.local/share/dev.tovk.fabulanos",
     "/home/ana/.cache/dev.tovk.fabulanos"},
    {"XDG variables",
     {{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/xdg/data"}, {"XDG_CACHE_HOME", "/tmp/c"}},
     "/cfg/dev.tovk.fabulanos",
     "/xdg/data/dev.tovk.fabulanos",
     "/tmp/c/dev.tovk.fabulanos"},
    {"empty XDG variables count as unset",
     {{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", ""}, {"XDG_CACHE_HOME", ""}},
     "/home/ana/.config/dev.tovk.fabulanos",
     "/home/ana/.local/share/dev.tovk.fabulanos",
     "/home/ana/.cache/dev.tovk.fabulanos"},
    {"relative XDG variables count as unset",
     {{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", "./data"}, {"XDG_CACHE_HOME", "c"}},
     "/home/ana/.config/dev.tovk.fabulanos",
     "/home/ana/.local/share/dev.tovk.fabulanos",
     "/home/ana/.cache/dev.tovk.fabulanos"},
    {"only some XDG variables",
     {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/srv/data"}},
     "/home/ana/.config/dev.tovk.fabulanos",
     "/srv/data/dev.tovk.fabulanos",
     "/home/ana/.cache/dev.tovk.fabulanos"},
};

TEST(ApplicationDirectories, ResolvesFromHomeAndXdgVariables) {
  for (const DirectoryCase& row : directory_cases) {
    const ApplicationDirectories directories =
        resolve_application_directories("dev.tovk.fabulanos", lookup_in(row.environment));
    EXPECT_EQ(directories.config, row.config) << row.name;
    EXPECT_EQ(directories.data, row.data) << row.name;
    // local_data shares the expected value of data, and the logs lie below it:
    // XDG_DATA_HOME=/srv/data gives /srv/data/dev.tovk.fabulanos/logs.
    EXPECT_EQ(directories.local_data, row.data) << row.name;
    EXPECT_EQ(directories.cache, row.cache) << row.name;
    EXPECT_EQ(directories.log, std::filesystem::path(row.data) / "logs") << row.name;
  }
}

TEST(ApplicationDirectories, RefusesAMissingOrRelativeHome) {
  // A usable XDG_DATA_HOME does not make up for a missing HOME.
  const Environment without_home{{"XDG_DATA_HOME", "/xdg/data"}};
  const Environment relative_home{{"HOME", "home/ana"}};
  EXPECT_THROW(resolve_application_directories("dev.tovk.fabulanos", lookup_in(without_home)), ConfigError);
  EXPECT_THROW(resolve_application_directories("dev.tovk.fabulanos", lookup_in(relative_home)), ConfigError);
}

}  // namespace
}  // namespace fabulanos
