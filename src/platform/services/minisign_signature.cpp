/*
 * Reads minisign keys and signatures wrapped in a second layer of base64, and checks them with
 * libsodium. Both parsers decode the whole file, split it into lines and decode the lines that
 * carry binary data. A signature is read first, which compares key identifiers and checks the
 * signature over the comment; only then is the message itself verified, with the same key. Every
 * failure is thrown as a ServiceError, so a normal return means the check passed.
 */
#include "platform/services/minisign_signature.hpp"

#include <sodium.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/service_error.hpp"

namespace fabulanos {
namespace {

constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";

std::optional<std::string> base64_decoded(std::string_view text) {
  // Four characters carry three bytes, and the extra three leave room for an incomplete last
  // group: 56 characters get a buffer of 45 bytes for the 42 they hold.
  std::string decoded(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  // Line breaks and blanks around the text are tolerated; anything else stops the decoding.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(decoded.data()), decoded.size(), text.data(), text.size(),
                        " \t\r\n", &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  decoded.resize(length);
  return decoded;
}

// Accepts both LF and CRLF endings. A final newline adds no empty line, so "a\r\nb\n" gives "a"
// and "b". The views point into `text`, which must outlive them.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

const unsigned char* bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

void ensure_sodium() {
  // sodium_init returns 1 when it has already run, so calling this again is harmless; only a
  // negative result is a failure.
  if (sodium_init() < 0) throw ServiceError("the signature library could not start");
}

}  // namespace

MinisignPublicKey parse_minisign_public_key(std::string_view base64_file) {
  ensure_sodium();
  const auto file = base64_decoded(base64_file);
  const auto lines = file ? lines_of(*file) : std::vector<std::string_view>{};
  const auto line =
      lines.size() >= 2 && lines[0].starts_with(untrusted_prefix) ? base64_decoded(lines[1]) : std::nullopt;
  // The 42 bytes are a two-byte algorithm tag, the eight-byte key identifier and the 32-byte
  // Ed25519 key, hence the offsets 2 and 10 below.
  if (!line || line->size() != 42 || line->substr(0, 2) != "Ed") {
    throw ServiceError("the update-signature public key is not a minisign public key");
  }
  MinisignPublicKey key;
  std::copy_n(line->begin() + 2, 8, key.key_id.begin());
  std::copy_n(line->begin() + 10, 32, key.key.begin());
  return key;
}

MinisignSignature read_minisign_signature(const MinisignPublicKey& key, std::string_view base64_signature_file) {
  ensure_sodium();
  const auto file = base64_decoded(base64_signature_file);
  const auto lines = file ? lines_of(*file) : std::vector<std::string_view>{};
  if (lines.size() < 4 || !lines[0].starts_with(untrusted_prefix) || !lines[2].starts_with(trusted_prefix)) {
    throw ServiceError("the update signature is not a minisign signature");
  }
  const auto signature_line = base64_decoded(lines[1]);
  const auto global_signature = base64_decoded(lines[3]);
  // The 74 bytes are a two-byte tag, an eight-byte key identifier and a 64-byte signature. The
  // sizes must be settled here, because libsodium reads 64 signature bytes without being told a
  // length.
  if (!signature_line || signature_line->size() != 74 || !global_signature || global_signature->size() != 64) {
    throw ServiceError("the update signature is not a minisign signature");
  }
  const std::string_view algorithm = std::string_view(*signature_line).substr(0, 2);
  if (algorithm != "Ed" && algorithm != "ED") throw ServiceError("the update signature uses an unknown algorithm");

  MinisignSignature signature;
  signature.prehashed = algorithm == "ED";
  std::copy_n(signature_line->begin() + 2, 8, signature.key_id.begin());
  signature.signature = signature_line->substr(10, 64);
  signature.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
  signature.global_signature = *global_signature;
  if (signature.key_id != key.key_id) throw ServiceError("the update was signed with another key");

  // The trusted comment is signed together with the signature, so it cannot be swapped.
  const std::string trusted = signature.signature + signature.trusted_comment;
  // What is signed is the 64 raw signature bytes followed directly by the comment without its
  // prefix.
  if (crypto_sign_verify_detached(bytes(signature.global_signature), bytes(trusted), trusted.size(), key.key.data()) !=
      0) {
    throw ServiceError("the update signature's trusted comment does not match");
  }
  return signature;
}

void verify_minisign_signature(const MinisignPublicKey& key, const MinisignSignature& signature,
                               std::string_view message) {
  ensure_sodium();
  // "ED" signs the BLAKE2b-512 digest of the file instead of the file itself.
  std::string digest;
  // Points at either the message or `digest`, which is declared outside the branch so that it is
  // still alive when the signature is checked.
  std::string_view signed_text = message;
  if (signature.prehashed) {
    digest.resize(crypto_generichash_BYTES_MAX);
    crypto_generichash(reinterpret_cast<unsigned char*>(digest.data()), digest.size(), bytes(message), message.size(),
                       nullptr, 0);
    signed_text = digest;
  }
  if (crypto_sign_verify_detached(bytes(signature.signature), bytes(signed_text), signed_text.size(), key.key.data()) !=
      0) {
    throw ServiceError("the update's signature does not match its contents");
  }
}

}  // namespace fabulanos
