#include "platform/services/update_manifest.hpp"

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/services/service_error.hpp"

namespace fabulanos {
namespace {

using Json = nlohmann::json;

std::string replaced(std::string text, std::string_view placeholder, std::string_view value) {
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
  return text;
}

std::optional<std::string> optional_text(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) throw ServiceError(std::string("the update manifest's `") + key + "` is not a text");
  return found->get<std::string>();
}

std::string required_text(const Json& object, const char* key, const std::string& where) {
  auto text = optional_text(object, key);
  if (!text || text->empty()) throw ServiceError("the update manifest has no `" + std::string(key) + "`" + where);
  return std::move(*text);
}

struct ReleaseVersion {
  std::vector<std::uint64_t> numbers;
  std::string pre_release;
};

ReleaseVersion release_version(std::string_view text) {
  if (text.starts_with('v')) text.remove_prefix(1);
  if (const auto build = text.find('+'); build != std::string_view::npos) text = text.substr(0, build);
  ReleaseVersion version;
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    version.pre_release = std::string(text.substr(dash + 1));
    text = text.substr(0, dash);
  }
  while (true) {
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data()) throw ServiceError("not a version: " + std::string(text));
    version.numbers.push_back(number);
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (text.empty()) break;
    if (text.front() != '.') throw ServiceError("not a version: " + std::string(text));
    text.remove_prefix(1);
  }
  return version;
}

}  // namespace

UpdaterSettings parse_updater_settings(std::string_view json) {
  const Json settings = Json::parse(json, nullptr, false);
  UpdaterSettings parsed;
  if (settings.is_object() && settings.contains("endpoints") && settings["endpoints"].is_array()) {
    for (const auto& endpoint : settings["endpoints"]) {
      if (endpoint.is_string()) parsed.endpoints.push_back(endpoint.get<std::string>());
    }
  }
  if (parsed.endpoints.empty()) throw ServiceError("the updater settings name no endpoint");
  if (const auto pubkey = settings.find("pubkey"); pubkey != settings.end() && pubkey->is_string()) {
    parsed.pubkey = pubkey->get<std::string>();
  }
  return parsed;
}

std::string fill_update_endpoint(std::string_view endpoint, std::string_view target, std::string_view arch,
                                 std::string_view current_version) {
  auto filled = replaced(std::string(endpoint), "{{target}}", target);
  filled = replaced(std::move(filled), "{{arch}}", arch);
  return replaced(std::move(filled), "{{current_version}}", current_version);
}

UpdateManifest parse_update_manifest(std::string_view json, std::string_view platform) {
  const Json manifest = Json::parse(json, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object()) throw ServiceError("the update manifest is not a JSON object");
  UpdateManifest parsed;
  parsed.version = required_text(manifest, "version", "");
  release_version(parsed.version);
  parsed.date = optional_text(manifest, "pub_date");
  parsed.notes = optional_text(manifest, "notes");
  const auto platforms = manifest.find("platforms");
  const std::string where = " for " + std::string(platform);
  if (platforms == manifest.end() || !platforms->is_object() || !platforms->contains(platform) ||
      !(*platforms)[std::string(platform)].is_object()) {
    throw ServiceError("the update manifest offers no package" + where);
  }
  const auto& package = (*platforms)[std::string(platform)];
  parsed.url = required_text(package, "url", where);
  parsed.signature = required_text(package, "signature", where);
  return parsed;
}

int compare_release_versions(std::string_view left, std::string_view right) {
  const auto a = release_version(left);
  const auto b = release_version(right);
  for (std::size_t part = 0; part < std::max(a.numbers.size(), b.numbers.size()); ++part) {
    const auto x = part < a.numbers.size() ? a.numbers[part] : 0;
    const auto y = part < b.numbers.size() ? b.numbers[part] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.pre_release == b.pre_release) return 0;
  if (a.pre_release.empty()) return 1;
  if (b.pre_release.empty()) return -1;
  return a.pre_release < b.pre_release ? -1 : 1;
}

}  // namespace fabulanos
