/*
 * Supplies the package's fixed details and the strict version parser they depend on. The parser
 * peels a version from the right: build metadata first, then the pre-release, then three numbers,
 * checking each part as it is cut off. Failures throw ConfigError quoting the full text, so a
 * malformed version in the build settings surfaces when the package information is requested.
 */
#include "config/package_information.hpp"

#include <charconv>

#include "config/build_settings.hpp"
#include "config/config_error.hpp"

namespace fabulanos {
namespace {

bool is_identifier_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool is_numeric(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Dot-separated identifiers: none empty; for pre-release, numeric ones carry no leading zero.
bool valid_identifiers(std::string_view text, bool forbid_leading_zero) {
  if (text.empty()) return false;
  std::size_t start = 0;
  while (true) {
    // Without another dot, find gives npos, and the minimum turns that into the end of the text.
    // For "rc.1" the parts are [0, 2) and [3, 4); for "rc." the last part is empty and fails.
    const std::size_t end = std::min(text.find('.', start), text.size());
    const std::string_view part = text.substr(start, end - start);
    if (part.empty()) return false;
    for (char c : part) {
      if (!is_identifier_character(c)) return false;
    }
    // "0" alone passes, "01" fails, and "0a" passes because it is not numeric.
    if (forbid_leading_zero && is_numeric(part) && part.size() > 1 && part[0] == '0') return false;
    if (end == text.size()) return true;
    start = end + 1;
  }
}

// `whole` serves only the error message.
std::uint64_t parse_number(std::string_view part, std::string_view whole) {
  std::uint64_t value = 0;
  const bool leading_zero = part.size() > 1 && part[0] == '0';
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  // from_chars stops quietly at the first non-digit and reports values beyond 64 bits as an error,
  // so the end position and the error code both count. An empty part fails as not numeric.
  if (!is_numeric(part) || leading_zero || error != std::errc{} || end != part.data() + part.size()) {
    throw ConfigError("invalid semantic version \"" + std::string(whole) + "\"");
  }
  return value;
}

}  // namespace

std::string SemanticVersion::text() const {
  std::string result = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre_release.empty()) result += "-" + pre_release;
  if (!build_metadata.empty()) result += "+" + build_metadata;
  return result;
}

SemanticVersion parse_semantic_version(std::string_view text) {
  const auto invalid = [&] { return ConfigError("invalid semantic version \"" + std::string(text) + "\""); };
  SemanticVersion version;
  std::string_view rest = text;

  // The plus goes first because build metadata may hold hyphens: in "1.0.0+a-b" the hyphen starts
  // no pre-release. A second plus fails the character check.
  if (const std::size_t plus = rest.find('+'); plus != std::string_view::npos) {
    version.build_metadata = rest.substr(plus + 1);
    if (!valid_identifiers(version.build_metadata, false)) throw invalid();
    rest = rest.substr(0, plus);
  }
  // Cuts at the first hyphen, so "1.0.0-rc-1" keeps "rc-1" whole.
  if (const std::size_t dash = rest.find('-'); dash != std::string_view::npos) {
    version.pre_release = rest.substr(dash + 1);
    if (!valid_identifiers(version.pre_release, true)) throw invalid();
    rest = rest.substr(0, dash);
  }

  const std::size_t first_dot = rest.find('.');
  const std::size_t second_dot = first_dot == std::string_view::npos ? first_dot : rest.find('.', first_dot + 1);
  if (second_dot == std::string_view::npos) throw invalid();
  version.major = parse_number(rest.substr(0, first_dot), text);
  version.minor = parse_number(rest.substr(first_dot + 1, second_dot - first_dot - 1), text);
  version.patch = parse_number(rest.substr(second_dot + 1), text);
  return version;
}

PackageInformation package_information() {
  return PackageInformation{
      .name = "Fabulanos",
      .version = parse_semantic_version(build_settings::version),
      .authors = "you",
      .description = "Gerenciador de fabulanos literarios e mundos de RPG",
      .host_package_name = "fabulanos",
  };
}

}  // namespace fabulanos
