#pragma once

#include <sys/types.h>

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/services/byte_spans.hpp"
#include "platform/services/service_error.hpp"

namespace fabulanos {

// The text of every edit refusal starts with this: the page then sends the whole file instead.
inline constexpr std::string_view edit_refused_prefix = "edit refused: ";

class EditRefused : public ServiceError {
 public:
  explicit EditRefused(const std::string& why) : ServiceError(std::string(edit_refused_prefix) + why) {}
};

// What identifies a file's version on disk without reading it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long modified_seconds = 0;
  long modified_nanoseconds = 0;

  bool operator==(const FileIdentity&) const = default;
};

// The bytes last written to each of the last few targets, under the id the page gave that write, with the file
// they became, so that the next write of the target can name them as its base (see DocumentEdit). A base is good
// only while it is the last thing written to its target and the file is the one written: any other write of the
// target forgets it, and a file changed since is refused.
//
// Threads: safe from any thread.
class KeptBases {
 public:
  void keep(const std::string& target, std::string id, ByteSpans bytes, const FileIdentity& written);
  // Throws EditRefused unless `id` names the bytes kept for `target`, of `length`, and the file is still the one
  // they were written to.
  ByteSpans base(const std::string& target, std::string_view id, std::size_t length, const FileIdentity& on_disk) const;
  void forget(const std::string& target);

 private:
  struct Kept {
    std::string target;
    std::string id;
    ByteSpans bytes;
    FileIdentity written;
  };

  mutable std::mutex lock_;
  std::deque<Kept> kept_;
};

}  // namespace fabulanos
