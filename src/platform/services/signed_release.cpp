/*
 * Takes the version and platform out of a signature's trusted comment, which must split into
 * exactly three fitting fields.
 */
#include "platform/services/signed_release.hpp"

#include <vector>

#include "platform/services/service_error.hpp"
#include "platform/services/update_manifest.hpp"

namespace fabulanos {
namespace {

constexpr std::string_view product = "fabulanos";

// Empty fields are kept, so a doubled, leading or trailing space adds a field and the count no
// longer fits. Empty text gives one empty field. The views point into `text`, which must outlive
// them.
std::vector<std::string_view> fields_of(std::string_view text) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const auto end = text.find(' ', start);
    fields.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

}  // namespace

SignedRelease parse_signed_release(std::string_view trusted_comment) {
  const auto fields = fields_of(trusted_comment);
  const auto refuse = [&] {
    throw ServiceError("the update signature does not name a release as \"" + std::string(product) +
                       " <version> <platform>\": " + std::string(trusted_comment));
  };
  // The count is tested first, so the three indexes exist when they are read.
  if (fields.size() != 3 || fields[0] != product || !is_release_version(fields[1]) || fields[2].empty()) refuse();
  return SignedRelease{std::string(fields[1]), std::string(fields[2])};
}

}  // namespace fabulanos
