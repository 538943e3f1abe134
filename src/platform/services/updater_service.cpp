/*
 * Finds a newer release, then downloads, verifies and installs it. check() keeps the manifest it
 * offers in a map under a fresh id, and download_and_install() takes only that id, so the address
 * and signature come from the stored copy and not from the caller. The mutex guards the map and
 * the id counter and is not held during network traffic. An install checks the signed comment
 * before the download and the written file before it replaces the executable; that order must
 * stay.
 */
#include "platform/services/updater_service.hpp"

#include "platform/services/executable_replacement.hpp"
#include "platform/services/minisign_signature.hpp"
#include "platform/services/service_error.hpp"
#include "platform/services/signed_release.hpp"

namespace fabulanos {
namespace {

constexpr std::string_view target = "linux";
#if defined(__x86_64__)
constexpr std::string_view arch = "x86_64";
#elif defined(__aarch64__)
constexpr std::string_view arch = "aarch64";
#elif defined(__i386__)
constexpr std::string_view arch = "i686";
#elif defined(__arm__)
constexpr std::string_view arch = "armv7";
#else
#error "no update package name for this processor"
#endif

constexpr unsigned no_content = 204;

bool is_success(unsigned status) { return status >= 200 && status <= 299; }

// Gives "linux-x86_64" on a 64-bit x86 build. The same text selects the manifest entry and must
// appear in the signed comment, so both change together.
std::string this_platform() { return std::string(target) + "-" + std::string(arch); }

// The manifest is not signed: only what the signature vouches for may decide what is installed.
void require_signed_release(const MinisignSignature& signature, const std::string& offered_version,
                            const std::string& current_version) {
  const auto release = parse_signed_release(signature.trusted_comment);
  if (release.platform != this_platform()) {
    throw ServiceError("the update is signed for another platform: " + release.platform);
  }
  // Compared as text: "v1.2.0" and "1.2.0" do not match here, although compare_release_versions()
  // treats them as equal.
  if (release.version != offered_version) {
    throw ServiceError("the update is signed as version " + release.version + ", not " + offered_version);
  }
  // An equal version is refused too, so the running release is not installed over itself.
  if (compare_release_versions(release.version, current_version) <= 0) {
    throw ServiceError("the update is signed as version " + release.version + ", not newer than " + current_version);
  }
}

}  // namespace

// Members are initialized in the order of their declaration, so `current_version_` is already
// filled when `client_` reads it. The parameter has been moved from by then and must not be used
// instead.
UpdaterService::UpdaterService(std::string_view settings_json, std::string current_version,
                               std::filesystem::path executable, UpdaterLimits limits,
                               std::optional<std::filesystem::path> test_trust_anchors)
    : settings_(parse_updater_settings(settings_json)),
      current_version_(std::move(current_version)),
      executable_(std::move(executable)),
      limits_(limits),
      client_("Fabulanos/" + current_version_, std::move(test_trust_anchors)) {
  remove_stale_replacements(executable_);
}

std::optional<OfferedUpdate> UpdaterService::check() {
  if (settings_.pubkey.empty()) throw ServiceError("no update-signature public key is configured");
  // The result is dropped; the key is parsed here so that this happens before any request goes
  // out.
  parse_minisign_public_key(settings_.pubkey);

  std::string failures;
  const auto failed = [&failures](const std::string& failure) { failures += (failures.empty() ? "" : "; ") + failure; };
  // Only a failed request or a status outside 200 to 299 leads to the next endpoint. A 204 or a
  // manifest that is not newer ends the search with nothing, and an unreadable manifest ends it
  // with an exception, because it is parsed outside the try block.
  for (const auto& endpoint : settings_.endpoints) {
    // Fresh for each endpoint, so that a partial answer from a failed one does not mix with the
    // next.
    std::string body;
    unsigned status = 0;
    try {
      status = client_.get(fill_update_endpoint(endpoint, target, arch, current_version_),
                           {limits_.manifest_bytes, limits_.check_deadline},
                           [&body](std::string_view piece) { body.append(piece); });
    } catch (const ServiceError& error) {
      failed(error.what());
      continue;
    }
    // The distribution service says "nothing newer" with 204.
    if (status == no_content) return std::nullopt;
    if (!is_success(status)) {
      failed("the update service answered " + std::to_string(status));
      continue;
    }
    auto manifest = parse_update_manifest(body, this_platform());
    if (compare_release_versions(manifest.version, current_version_) <= 0) return std::nullopt;

    const std::lock_guard lock(mutex_);
    // Ids start at 1, so the default id 0 is never a valid offer. The texts are copied here before
    // the next line moves the manifest into the map.
    OfferedUpdate offered{++last_id_, manifest.version, current_version_, manifest.date, manifest.notes};
    offered_.insert_or_assign(offered.id, std::move(manifest));
    return offered;
  }
  throw ServiceError("no update endpoint answered: " + failures);
}

void UpdaterService::download_and_install(int id) {
  // A copy, so that the lock is released before the long download. The entry stays in the map, and
  // the same id can be tried again after a failure.
  UpdateManifest manifest;
  {
    const std::lock_guard lock(mutex_);
    const auto found = offered_.find(id);
    if (found == offered_.end()) throw ServiceError("no such update: " + std::to_string(id));
    manifest = found->second;
  }
  // Checked again: the key is what makes a downloaded program safe to run.
  if (settings_.pubkey.empty()) throw ServiceError("no update-signature public key is configured");
  const auto key = parse_minisign_public_key(settings_.pubkey);
  // What the signature vouches for is known before a byte is downloaded.
  const auto signature = read_minisign_signature(key, manifest.signature);
  require_signed_release(signature, manifest.version, current_version_);

  ExecutableReplacement replacement(executable_);
  const unsigned status = client_.get(manifest.url, {limits_.package_bytes, limits_.download_deadline},
                                      [&replacement](std::string_view piece) { replacement.write(piece); });
  // The status is tested after the body has been streamed, so the replacement file may already
  // hold bytes of an error answer. Throwing here leaves before install().
  if (!is_success(status)) throw ServiceError("the update download answered " + std::to_string(status));
  verify_minisign_signature(key, signature, replacement.written());
  replacement.install();
}

// Takes no lock, so it does not wait for a running check or download.
void UpdaterService::cancel_network_requests() { client_.cancel_all(); }

}  // namespace fabulanos
