#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/update_manifest.hpp"

namespace fabulanos {

// An update the distribution service offers, as check() hands it to the page. The page passes
// `id` back to download_and_install(); the address and signature stay in the host.
struct OfferedUpdate {
  int id = 0;
  std::string version;
  std::string current_version;
  std::optional<std::string> date;
  std::optional<std::string> body;
};

// updaterService: self-update from the update distribution service. check() fetches the manifest
// over HTTPS from the first endpoint that answers (placeholders filled in) and offers its package
// for this platform when its version is newer than the running one. download_and_install()
// downloads that package, verifies its minisign signature against the configured public key and
// only then replaces the executable in one step. Without a configured key nothing is offered.
//
// Threads: both block on the network and the disk; call them on a worker, never the UI thread.
// They may run side by side.
class UpdaterService {
 public:
  // `settings_json` is the configuration's updater entry; `executable` the installed program
  // that an update replaces. `test_trust_anchors`, for tests only: a PEM file whose certificates
  // are trusted instead of the system's.
  UpdaterService(std::string_view settings_json, std::string current_version, std::filesystem::path executable,
                 std::optional<std::filesystem::path> test_trust_anchors = std::nullopt);

  // Nothing when no newer package is offered. Throws ServiceError when no key is configured, no
  // endpoint answers, or the manifest cannot be read.
  std::optional<OfferedUpdate> check();

  // Throws ServiceError, leaving the installed program untouched, when the id was never offered,
  // the download fails or is incomplete, or the signature does not verify.
  void download_and_install(int id);

 private:
  UpdaterSettings settings_;
  std::string current_version_;
  std::filesystem::path executable_;
  std::optional<std::filesystem::path> test_trust_anchors_;
  std::mutex mutex_;
  int last_id_ = 0;
  std::map<int, UpdateManifest> offered_;
};

}  // namespace fabulanos
