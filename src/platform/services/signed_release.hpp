#pragma once

#include <string>
#include <string_view>

namespace fabulanos {

// What a package's signature vouches for, named in its trusted comment: the product, the release
// version and the platform, separated by single spaces ("fabulanos 1.10.0 linux-x86_64"). The
// comment is signed, so unlike the manifest these cannot be changed without the signing key.
struct SignedRelease {
  std::string version;
  std::string platform;
};

// Reads a trusted comment of exactly that form. Throws ServiceError for anything else: another
// product, a version that does not read as one, missing or extra fields.
SignedRelease parse_signed_release(std::string_view trusted_comment);

}  // namespace fabulanos
