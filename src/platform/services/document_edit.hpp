#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/byte_spans.hpp"

namespace fabulanos {

// A new version of a file written as an edit of the bytes the host kept of its last version, so that what did
// not change does not cross again. The body is one line of JSON, then the new bytes:
//   {"base":"<id>","length":<base length>,"steps":[[<from>,<to>],<count>,...]}\n<new bytes>
// A step [from, to] copies bytes [from, to) of the base, a count takes that many of the new bytes, in order; the
// steps take every new byte exactly once.
class DocumentEdit {
 public:
  // Throws EditRefused for a body that is not such an edit.
  explicit DocumentEdit(std::shared_ptr<const std::string> body);

  const std::string& base() const { return base_; }
  std::size_t base_length() const { return base_length_; }
  // The new file's bytes, from a base of base_length() bytes.
  ByteSpans applied_to(const ByteSpans& base) const;

 private:
  struct Copy {
    std::size_t from = 0;
    std::size_t to = 0;
  };
  using Step = std::variant<Copy, std::size_t>;

  std::shared_ptr<const std::string> body_;
  std::size_t new_bytes_at_ = 0;
  std::string base_;
  std::size_t base_length_ = 0;
  std::vector<Step> steps_;
};

}  // namespace fabulanos
