#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fabulanos {

// The configuration's updater entry.
struct UpdaterSettings {
  std::vector<std::string> endpoints;
  // Base64 of a minisign public-key file; empty when the build has no key.
  std::string pubkey;
};

// Reads the updater entry's JSON. Throws ServiceError when it has no endpoint or the wrong shape.
UpdaterSettings parse_updater_settings(std::string_view json);

// An endpoint with "{{target}}", "{{arch}}" and "{{current_version}}" filled in.
std::string fill_update_endpoint(std::string_view endpoint, std::string_view target, std::string_view arch,
                                 std::string_view current_version);

// What the update distribution service offers for one platform.
struct UpdateManifest {
  std::string version;
  std::optional<std::string> date;
  std::optional<std::string> notes;
  std::string url;
  // Base64 of the package's minisign signature file.
  std::string signature;
};

// Reads a manifest: `version`, optional `pub_date` and `notes`, and under `platforms` the entry
// named `platform` ("linux-x86_64") with its `url` and `signature`. Throws ServiceError naming
// what is wrong when the text is not such a manifest.
UpdateManifest parse_update_manifest(std::string_view json, std::string_view platform);

// Compares two release versions ("1.10.0", "v2.0.0-beta.1"): below 0, 0 or above 0. The numbers
// decide first; with equal numbers a pre-release comes before the release, and pre-releases are
// ordered as semantic versioning orders them ("beta.9" before "beta.10"). Build metadata after "+"
// is ignored. Throws ServiceError for a text that is not a version.
int compare_release_versions(std::string_view left, std::string_view right);

// Whether compare_release_versions() takes the text.
bool is_release_version(std::string_view text);

}  // namespace fabulanos
