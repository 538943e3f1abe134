#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace fabulanos {

// Where one request's body sits in a body that the page sends in parts: a request body of tens of megabytes is
// copied whole on the web process's main thread and again on ours, holding the window for a fifth of a second
// and more, where parts of a megabyte or two cost a few milliseconds each. Header "Fabulanos-Part":
// "<upload id> <index> <count> <whole body's length>", the id up to 64 letters, digits or dashes, the parts sent
// in order.
struct BodyPart {
  std::string upload;
  std::size_t index = 0;
  std::size_t count = 0;
  std::size_t total_length = 0;
};

// The header's value as a part; nothing when it is malformed.
std::optional<BodyPart> body_part_from_header(std::string_view value);

// Collects the parts of the bodies being sent until each is whole, in one buffer of the whole length, so that no
// part copies those before it. A part out of order, of an upload that has been dropped, or that leaves the body
// longer or shorter than announced, is refused; the oldest unfinished upload is dropped when too many are open at once (a page
// that reloads mid-upload leaves its parts behind).
//
// Threads: one thread (the UI thread).
class BodyParts {
 public:
  struct Added {
    // The whole body once its last part has arrived; nothing while parts are still to come.
    std::optional<std::string> whole;
  };

  // Throws std::runtime_error, with the page's error text, for a part that does not continue its upload.
  Added add(const BodyPart& part, std::string bytes);

  std::size_t open_uploads() const { return open_.size(); }

 private:
  struct Upload {
    std::string id;
    std::size_t next = 0;
    std::size_t count = 0;
    std::size_t total_length = 0;
    std::string bytes;
  };

  std::deque<Upload> open_;
};

}  // namespace fabulanos
