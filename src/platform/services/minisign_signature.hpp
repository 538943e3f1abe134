#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace fabulanos {

// A minisign public key: the key identifier and the Ed25519 key it names.
struct MinisignPublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

// Reads a public key given as base64 of a whole minisign public-key file (an untrusted-comment
// line, then the key line). Throws ServiceError when it is not one.
MinisignPublicKey parse_minisign_public_key(std::string_view base64_file);

// Checks that `message` carries a valid minisign signature by `key`. The signature is base64 of a
// whole minisign signature file; both the legacy ("Ed") and the pre-hashed ("ED") forms are
// accepted, and the trusted comment's own signature must hold too. Throws ServiceError with the
// reason when the signature does not verify, was made by another key or cannot be read.
void verify_minisign_signature(const MinisignPublicKey& key, std::string_view base64_signature_file,
                               std::string_view message);

}  // namespace fabulanos
