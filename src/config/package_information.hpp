#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fabulanos {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;     // empty when absent
  std::string build_metadata;  // empty when absent

  std::string text() const;
  bool operator==(const SemanticVersion&) const = default;
};

// Parses "MAJOR.MINOR.PATCH[-PRE][+BUILD]" (semver 2.0.0). Throws ConfigError on anything else.
SemanticVersion parse_semantic_version(std::string_view text);

struct PackageInformation {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string host_package_name;
};

// The package information compiled into the host; its version is the one of package.json.
PackageInformation package_information();

}  // namespace fabulanos
