#include "platform/services/updater_service.hpp"

#include <libsoup/soup.h>

#include "platform/services/minisign_signature.hpp"
#include "platform/services/replace_executable.hpp"
#include "platform/services/service_error.hpp"
#include "platform/webview/glib_ptr.hpp"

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

constexpr guint network_timeout_seconds = 60;

struct HttpAnswer {
  guint status = 0;
  std::string body;
};

// The package is trusted only for its signature, but its address must not leak what is being
// fetched or let anyone on the way stall or swap it silently: HTTPS only, for everything.
void require_https(const std::string& url) {
  if (!url.starts_with("https://")) throw ServiceError("not an https address: " + url);
}

HttpAnswer fetch(const std::string& url, const std::string& user_agent, const std::optional<std::filesystem::path>& anchors) {
  require_https(url);
  auto session = GObjectPtr<SoupSession>::adopt(soup_session_new_with_options(
      "user-agent", user_agent.c_str(), "timeout", network_timeout_seconds, nullptr));
  if (anchors) {
    GErrorPtr error;
    auto database = GObjectPtr<GTlsDatabase>::adopt(g_tls_file_database_new(anchors->c_str(), GErrorOut(error)));
    if (!database) throw ServiceError(std::string("the trusted certificates cannot be read: ") + error->message);
    soup_session_set_tls_database(session.get(), database.get());
  }
  auto message = GObjectPtr<SoupMessage>::adopt(soup_message_new("GET", url.c_str()));
  if (!message) throw ServiceError("not a valid address: " + url);

  GErrorPtr error;
  GBytesPtr body(soup_session_send_and_read(session.get(), message.get(), nullptr, GErrorOut(error)));
  if (!body) throw ServiceError("the download from " + url + " failed: " + error->message);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(body.get(), &size));
  HttpAnswer answer{soup_message_get_status(message.get()), std::string(data == nullptr ? "" : data, size)};

  const goffset announced = soup_message_headers_get_content_length(soup_message_get_response_headers(message.get()));
  if (announced > 0 && static_cast<std::uint64_t>(announced) != answer.body.size()) {
    throw ServiceError("the download from " + url + " is incomplete");
  }
  return answer;
}

}  // namespace

UpdaterService::UpdaterService(std::string_view settings_json, std::string current_version,
                               std::filesystem::path executable, std::optional<std::filesystem::path> test_trust_anchors)
    : settings_(parse_updater_settings(settings_json)),
      current_version_(std::move(current_version)),
      executable_(std::move(executable)),
      test_trust_anchors_(std::move(test_trust_anchors)) {}

std::optional<OfferedUpdate> UpdaterService::check() {
  if (settings_.pubkey.empty()) throw ServiceError("no update-signature public key is configured");
  parse_minisign_public_key(settings_.pubkey);

  const std::string user_agent = "Fabulanos/" + current_version_;
  const std::string platform = std::string(target) + "-" + std::string(arch);
  std::string failures;
  for (const auto& endpoint : settings_.endpoints) {
    HttpAnswer answer;
    try {
      answer = fetch(fill_update_endpoint(endpoint, target, arch, current_version_), user_agent, test_trust_anchors_);
    } catch (const ServiceError& error) {
      failures += (failures.empty() ? "" : "; ") + std::string(error.what());
      continue;
    }
    // The distribution service says "nothing newer" with 204.
    if (answer.status == SOUP_STATUS_NO_CONTENT) return std::nullopt;
    if (answer.status < 200 || answer.status > 299) {
      failures += (failures.empty() ? "" : "; ") + std::string("the update service answered ") +
                  std::to_string(answer.status);
      continue;
    }
    auto manifest = parse_update_manifest(answer.body, platform);
    if (compare_release_versions(manifest.version, current_version_) <= 0) return std::nullopt;

    const std::lock_guard lock(mutex_);
    OfferedUpdate offered{++last_id_, manifest.version, current_version_, manifest.date, manifest.notes};
    offered_.insert_or_assign(offered.id, std::move(manifest));
    return offered;
  }
  throw ServiceError("no update endpoint answered: " + failures);
}

void UpdaterService::download_and_install(int id) {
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

  const auto answer = fetch(manifest.url, "Fabulanos/" + current_version_, test_trust_anchors_);
  if (answer.status < 200 || answer.status > 299) {
    throw ServiceError("the update download answered " + std::to_string(answer.status));
  }
  verify_minisign_signature(key, manifest.signature, answer.body);
  replace_executable(executable_, answer.body);
}

}  // namespace fabulanos
