/*
 * Turns the updater's JSON texts into plain structs and puts version texts in order. Both JSON
 * parsers run the library with exceptions off, so malformed text becomes a discarded value that
 * fails the object test and is reported as a ServiceError like any other wrong shape. A manifest's
 * version must pass release_version(), the parser the comparison also uses, so the version of an
 * accepted manifest can later be compared without being refused. No function keeps state between
 * calls.
 */
#include "platform/services/update_manifest.hpp"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/services/service_error.hpp"

namespace fabulanos {
namespace {

using Json = nlohmann::json;

// The search resumes behind the inserted value, so a value that itself contains the placeholder is
// not expanded again and the loop ends. With "{{arch}}" found at 10 and the value "x86_64", it
// goes on at 16.
std::string replaced(std::string text, std::string_view placeholder, std::string_view value) {
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
  return text;
}

// A missing key and an explicit null both count as absent; a value of another type is an error,
// not an absence.
std::optional<std::string> optional_text(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) throw ServiceError(std::string("the update manifest's `") + key + "` is not a text");
  return found->get<std::string>();
}

// An empty text counts as missing. `where` is appended to the message as it is, so it must bring
// its own leading space, as in " for linux-x86_64".
std::string required_text(const Json& object, const char* key, const std::string& where) {
  auto text = optional_text(object, key);
  if (!text || text->empty()) throw ServiceError("the update manifest has no `" + std::string(key) + "`" + where);
  return std::move(*text);
}

// "v1.2.0-beta.1+7" is held as the numbers 1, 2, 0 and the identifiers "beta", "1".
struct ReleaseVersion {
  std::vector<std::uint64_t> numbers;
  // The dot-separated identifiers after "-"; none for a release.
  std::vector<std::string_view> pre_release;
};

bool is_identifier(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

bool is_number(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The views point into `text`.
ReleaseVersion release_version(std::string_view text) {
  // `text` is cut down step by step below, so the message needs its own copy of the full input.
  const std::string whole(text);
  const auto refuse = [&] { throw ServiceError("not a version: " + whole); };
  if (text.starts_with('v')) text.remove_prefix(1);
  // Build metadata goes first because it may contain a dash itself: "1.0.0+a-b" has no
  // pre-release.
  if (const auto build = text.find('+'); build != std::string_view::npos) text = text.substr(0, build);
  ReleaseVersion version;
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    // Without a further dot, substr(0, npos) takes the whole rest as the last identifier. Empty
    // identifiers are refused, so "1.0-" and "1.0-a..b" are not versions.
    for (std::string_view rest = text.substr(dash + 1);;) {
      const auto dot = rest.find('.');
      version.pre_release.push_back(rest.substr(0, dot));
      if (!is_identifier(version.pre_release.back())) refuse();
      if (dot == std::string_view::npos) break;
      rest.remove_prefix(dot + 1);
    }
    text = text.substr(0, dash);
  }
  while (true) {
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data()) refuse();
    version.numbers.push_back(number);
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (text.empty()) break;
    if (text.front() != '.') refuse();
    text.remove_prefix(1);
  }
  return version;
}

// As semantic versioning orders pre-release identifiers: numbers by their value and below words,
// words in ASCII order.
int compare_identifiers(std::string_view a, std::string_view b) {
  const bool a_number = is_number(a);
  const bool b_number = is_number(b);
  if (a_number != b_number) return a_number ? -1 : 1;
  if (a_number) {
    // Compared as digit strings, so that no number is too long.
    a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
    // For "000" the search finds nothing and min() limits the cut to the size, which leaves an
    // empty text equal to that of "0".
    b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
    // Without leading zeros the longer digit string is the larger number, so "10" comes after "9".
    // Equal lengths fall through to the text comparison, which then matches the numeric order.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  }
  const int order = a.compare(b);
  return (order > 0) - (order < 0);
}

}  // namespace

UpdaterSettings parse_updater_settings(std::string_view json) {
  const Json settings = Json::parse(json, nullptr, false);
  UpdaterSettings parsed;
  if (settings.is_object() && settings.contains("endpoints") && settings["endpoints"].is_array()) {
    // Entries that are not texts are skipped; only a list with no text at all is refused.
    for (const auto& endpoint : settings["endpoints"]) {
      if (endpoint.is_string()) parsed.endpoints.push_back(endpoint.get<std::string>());
    }
  }
  if (parsed.endpoints.empty()) throw ServiceError("the updater settings name no endpoint");
  // A missing key is accepted here and leaves `pubkey` empty, which UpdaterService refuses when it
  // checks or installs.
  if (const auto pubkey = settings.find("pubkey"); pubkey != settings.end() && pubkey->is_string()) {
    parsed.pubkey = pubkey->get<std::string>();
  }
  return parsed;
}

// "{{target}}-{{arch}}/{{current_version}}" with "linux", "x86_64" and "1.2.0" becomes
// "linux-x86_64/1.2.0". Other text in braces stays as it is.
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
  // Called only for its exception; the parsed numbers are dropped.
  release_version(parsed.version);
  parsed.date = optional_text(manifest, "pub_date");
  parsed.notes = optional_text(manifest, "notes");
  const auto platforms = manifest.find("platforms");
  const std::string where = " for " + std::string(platform);
  // The order matters: operator[] on a constant JSON object requires the key to exist, so
  // contains() has to come before it.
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
  // Missing parts count as 0, so "1.2" equals "1.2.0" and comes before "1.2.1".
  for (std::size_t part = 0; part < std::max(a.numbers.size(), b.numbers.size()); ++part) {
    const auto x = part < a.numbers.size() ? a.numbers[part] : 0;
    const auto y = part < b.numbers.size() ? b.numbers[part] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  // A release comes after its pre-releases; between pre-releases the first differing identifier
  // decides, and a shorter list that the longer one begins with comes first.
  if (a.pre_release.empty() || b.pre_release.empty()) {
    // With equal numbers, "1.0.0-rc.1" against "1.0.0" gives -1, and two plain releases give 0.
    return a.pre_release.empty() == b.pre_release.empty() ? 0 : (a.pre_release.empty() ? 1 : -1);
  }
  for (std::size_t part = 0; part < std::min(a.pre_release.size(), b.pre_release.size()); ++part) {
    if (const int order = compare_identifiers(a.pre_release[part], b.pre_release[part]); order != 0) return order;
  }
  // All shared identifiers are equal here, so the count decides: "1.0.0-beta" comes before
  // "1.0.0-beta.1".
  if (a.pre_release.size() == b.pre_release.size()) return 0;
  return a.pre_release.size() < b.pre_release.size() ? -1 : 1;
}

bool is_release_version(std::string_view text) {
  try {
    release_version(text);
    return true;
  } catch (const ServiceError&) {
    return false;
  }
}

}  // namespace fabulanos
