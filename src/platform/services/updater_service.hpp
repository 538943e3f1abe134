#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/https_client.hpp"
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

// How much the updater reads and how long it waits, at most, for one answer.
struct UpdaterLimits {
  std::uint64_t manifest_bytes = 64 * 1024;
  std::uint64_t package_bytes = 256 * 1024 * 1024;
  std::chrono::milliseconds check_deadline = std::chrono::seconds(60);
  std::chrono::milliseconds download_deadline = std::chrono::minutes(15);
};

// updaterService: self-update from the update distribution service. check() fetches the manifest
// over HTTPS from the first endpoint that answers (placeholders filled in) and offers its package
// for this platform when its version is newer than the running one. download_and_install()
// installs that package only when its minisign signature verifies against the configured public
// key and its signed trusted comment names this product, the offered version and this platform
// (see SignedRelease), so that nothing unsigned, older or built for another platform replaces the
// executable. The package streams to a file beside the executable, which is renamed over it in one
// step. Without a configured key nothing is offered. Files that a killed install left beside the
// executable are removed when the service is made, at start.
//
// Threads: check() and download_and_install() block on the network and the disk; call them on a
// worker, never the UI thread. They may run side by side. cancel_network_requests() from any thread.
class UpdaterService {
 public:
  // `settings_json` is the configuration's updater entry; `executable` the installed program
  // that an update replaces. `test_trust_anchors`, for tests only: a PEM file whose certificates
  // are trusted instead of the system's.
  UpdaterService(std::string_view settings_json, std::string current_version, std::filesystem::path executable,
                 UpdaterLimits limits = {}, std::optional<std::filesystem::path> test_trust_anchors = std::nullopt);

  // Nothing when no newer package is offered. Throws ServiceError when no key is configured, no
  // endpoint answers, or the manifest cannot be read.
  std::optional<OfferedUpdate> check();

  // Throws ServiceError, leaving the installed program untouched, when the id was never offered,
  // the download fails, is incomplete or too large, or the signature does not verify or vouches for
  // another release.
  void download_and_install(int id);

  // At shutdown: gives up every request in flight at once, and every later one.
  void cancel_network_requests();

 private:
  UpdaterSettings settings_;
  std::string current_version_;
  std::filesystem::path executable_;
  UpdaterLimits limits_;
  HttpsClient client_;
  std::mutex mutex_;
  int last_id_ = 0;
  std::map<int, UpdateManifest> offered_;
};

}  // namespace fabulanos
