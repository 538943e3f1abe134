// An update manifest as the distribution service might answer, and an updater entry; the
// versions a manifest names are compared as the updater compares them.
#include <cstdint>
#include <exception>

#include "platform/services/update_manifest.hpp"
#include "request_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fabulanos;
  const auto text = request_text(data, size);
  try {
    const UpdateManifest manifest = parse_update_manifest(text, "linux-x86_64");
    if (is_release_version(manifest.version)) compare_release_versions(manifest.version, "1.9.0");
  } catch (const std::exception&) {
  }
  try {
    parse_updater_settings(text);
  } catch (const std::exception&) {
  }
  if (is_release_version(text)) compare_release_versions(text, "1.10.0-beta.2+build.5");
  return 0;
}
