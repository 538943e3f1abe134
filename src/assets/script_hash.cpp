/*
 * Hashes the exact bytes of a script with libsodium and formats the result as a quoted CSP source,
 * so even one changed space gives a different source.
 */
#include "assets/script_hash.hpp"

#include <sodium.h>

#include <stdexcept>

namespace fabulanos {

std::string script_hash_source(std::string_view script) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  unsigned char hash[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(script.data()), script.size());
  // The 32 hash bytes become 44 characters with padding; the macro also counts the terminating
  // null that std::string(base64) relies on.
  char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(base64, sizeof base64, hash, sizeof hash, sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(base64) + "'";
}

}  // namespace fabulanos
