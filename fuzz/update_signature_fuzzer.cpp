// Base64 of a minisign signature file, read and checked against a fixed key and message, and of a
// public-key file; a signature's trusted comment read as the release it names.
#include <cstdint>
#include <exception>

#include "platform/services/minisign_signature.hpp"
#include "platform/services/signed_release.hpp"
#include "request_text.hpp"

namespace {

// Public key file of the seeds' signatures (made with minisign -G for these seeds only).
constexpr const char* seed_key =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgRUU4NUNFRkM0RTFEMUVFRApSV1R0SGgxTy9NNkY3bHZIOGJGTjI0L2cxTEVEdG"
    "ZvS09TdlZtODZ4ZFkrTXhWRXpsc1d5NFZuego=";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fabulanos;
  const auto text = request_text(data, size);
  static const MinisignPublicKey key = parse_minisign_public_key(seed_key);
  try {
    const MinisignSignature signature = read_minisign_signature(key, text);
    parse_signed_release(signature.trusted_comment);
    verify_minisign_signature(key, signature, "fabulanos package\n");
  } catch (const std::exception&) {
  }
  try {
    parse_minisign_public_key(text);
  } catch (const std::exception&) {
  }
  try {
    parse_signed_release(text);
  } catch (const std::exception&) {
  }
  return 0;
}
