#include "platform/services/bytes_fingerprint.hpp"

#include <sodium.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/services/service_error.hpp"

namespace fabulanos {
namespace {

constexpr std::uintptr_t huge_page = std::uintptr_t{2} << 20;

// Tens of megabytes of fresh memory take most of a read's time in page faults, unless the system backs them with
// huge pages, which it does for a range that asks for them.
void ask_for_huge_pages(char* begin, std::size_t length) {
  const auto first = (reinterpret_cast<std::uintptr_t>(begin) + huge_page - 1) & ~(huge_page - 1);
  const auto last = (reinterpret_cast<std::uintptr_t>(begin) + length) & ~(huge_page - 1);
  // Only a hint: a system without them reads as fast as it can.
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

bool read_exactly(const FileDescriptor& file, char* into, std::size_t length) {
  for (std::size_t done = 0; done < length;) {
    const ssize_t count = pread(file.get(), into + done, length - done, static_cast<off_t>(done));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

}  // namespace

BytesFingerprint::BytesFingerprint(std::string_view bytes) : length_(bytes.size()) {
  if (sodium_init() < 0) throw ServiceError("no random key for a fingerprint of the file read");
  crypto_onetimeauth_keygen(key_.data());
  digest_ = digest_of(bytes);
}

BytesFingerprint::Digest BytesFingerprint::digest_of(std::string_view bytes) const {
  Digest digest{};
  crypto_onetimeauth(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), key_.data());
  return digest;
}

std::optional<std::shared_ptr<const std::string>> BytesFingerprint::read_again(const FileDescriptor& file) const {
  auto bytes = std::make_shared<std::string>();
  bytes->reserve(length_);
  ask_for_huge_pages(bytes->data(), length_);
  bytes->resize(length_);
  if (!read_exactly(file, bytes->data(), length_) || digest_of(*bytes) != digest_) return std::nullopt;
  return bytes;
}

}  // namespace fabulanos
