#pragma once

#include <array>
#include <cstdint>
#include <string>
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

// A minisign signature, read from base64 of a whole signature file. Both the legacy ("Ed") and
// the pre-hashed ("ED") forms are read.
struct MinisignSignature {
  bool prehashed = false;
  std::array<std::uint8_t, 8> key_id{};
  std::string signature;
  // The text of the "trusted comment: " line, which the global signature covers.
  std::string trusted_comment;
  std::string global_signature;
};

// Reads a signature and checks that it was made by `key` and that its trusted comment is the one
// signed along with it, so the comment can be relied on before the signed file is at hand. Throws
// ServiceError with the reason when it cannot be read, was made by another key or the comment does
// not match.
MinisignSignature read_minisign_signature(const MinisignPublicKey& key, std::string_view base64_signature_file);

// Checks that `signature` (read by read_minisign_signature with the same key) signs `message`.
// Throws ServiceError when it does not.
void verify_minisign_signature(const MinisignPublicKey& key, const MinisignSignature& signature,
                               std::string_view message);

}  // namespace fabulanos
