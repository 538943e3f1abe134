/*
 * Ties the package information in the program to the places that repeat it, the front end's
 * package.json and the settings written for CPack, so that a value changed in one place alone
 * fails here. The paths of both come from the build as macros. The remaining tests check
 * parse_semantic_version, by round trip for valid texts and by ConfigError for invalid ones.
 */
#include "config/package_information.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "config/config_error.hpp"

namespace fabulanos {
namespace {

TEST(PackageInformation, CarriesTheVersionOfTheFrontEndManifest) {
  std::ifstream manifest(FABULANOS_PACKAGE_JSON_PATH);
  const std::string manifest_version = nlohmann::json::parse(manifest).at("version");

  const PackageInformation package = package_information();
  EXPECT_EQ(package.version.text(), manifest_version);
  EXPECT_EQ(package.name, "Fabulanos");
  EXPECT_EQ(package.host_package_name, "fabulanos");
}

// The value of `set(<name> "<value>")` in the package settings CMake wrote for CPack.
std::string cpack_setting(const std::string& name) {
  // A settings file that cannot be opened leaves the text empty, which ends in "(unset)" and a
  // failed comparison.
  std::ifstream file(FABULANOS_CPACK_CONFIG_PATH);
  std::stringstream text;
  text << file.rdbuf();
  std::smatch match;
  // Kept in a named string because match holds iterators into it until match[1] is copied out.
  const std::string content = text.str();
  // For set(CPACK_PACKAGE_NAME "fabulanos") group 1 is fabulanos. The name enters the pattern
  // unescaped, so it must hold no regex characters.
  if (!std::regex_search(content, match, std::regex("set\\(" + name + " \"([^\"]*)\"\\)"))) return "(unset)";
  return match[1];
}

TEST(PackageInformation, IsWhatTheDebianPackageCarries) {
  const PackageInformation package = package_information();
  EXPECT_EQ(cpack_setting("CPACK_PACKAGE_NAME"), package.host_package_name);
  EXPECT_EQ(cpack_setting("CPACK_PACKAGE_VERSION"), package.version.text());
  EXPECT_EQ(cpack_setting("CPACK_PACKAGE_DESCRIPTION_SUMMARY"), package.description);
  EXPECT_EQ(cpack_setting("CPACK_PACKAGE_CONTACT"), package.authors);
}

struct VersionCase {
  const char* text;
  SemanticVersion expected;
};

// Hyphens may stand inside a pre-release part, and build metadata may start with zeros: 007 is
// kept as text.
const VersionCase valid_versions[] = {
    {"1.9.0", {1, 9, 0, "", ""}},
    {"0.0.0", {0, 0, 0, "", ""}},
    {"10.20.30-rc.1+build.5", {10, 20, 30, "rc.1", "build.5"}},
    {"1.0.0-alpha-beta.0", {1, 0, 0, "alpha-beta.0", ""}},
    {"1.0.0+007", {1, 0, 0, "", "007"}},
};

TEST(SemanticVersion, ParsesValidVersions) {
  for (const VersionCase& row : valid_versions) {
    EXPECT_EQ(parse_semantic_version(row.text), row.expected) << row.text;
    EXPECT_EQ(parse_semantic_version(row.text).text(), row.text) << row.text;
  }
}

TEST(SemanticVersion, RefusesInvalidVersions) {
  // Leading zeros are refused in a number, as in 01.9.0, and in a numeric pre-release part, as in
  // 1.9.0-01.
  for (const char* text : {"", "1.9", "1.9.0.1", "01.9.0", "1.9.x", "1.9.0-", "1.9.0-01", "1.9.0+", "1..0",
                           "1.9.0-rc..1", "v1.9.0", "1.9.0 "}) {
    EXPECT_THROW(parse_semantic_version(text), ConfigError) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace fabulanos
