#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fabulanos {

// A file's bytes as runs of shared buffers, so that a file made mostly of another's bytes shares them instead of
// copying tens of megabytes (a fresh buffer of that size is slow to touch for the first time).
class ByteSpans {
 public:
  ByteSpans() = default;
  explicit ByteSpans(std::string whole);

  // Bytes [offset, offset + length) of `buffer`, after those already held.
  void append(std::shared_ptr<const std::string> buffer, std::size_t offset, std::size_t length);
  // Bytes [begin, end) of `other`, after those already held; `end` is at most other.size().
  void append_range(const ByteSpans& other, std::size_t begin, std::size_t end);

  std::size_t size() const { return size_; }
  // The bytes in order, valid while this is.
  std::vector<std::string_view> views() const;
  std::string joined() const;

 private:
  struct Span {
    std::shared_ptr<const std::string> buffer;
    std::size_t offset = 0;
    std::size_t length = 0;
  };

  std::vector<Span> spans_;
  std::size_t size_ = 0;
};

}  // namespace fabulanos
