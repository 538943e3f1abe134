#pragma once

#include <sys/types.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "access/file_descriptor.hpp"
#include "platform/services/byte_spans.hpp"
#include "platform/services/bytes_fingerprint.hpp"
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
// The bytes of a file as it was read are the file's own, and the page holds them: they are kept by their
// fingerprint alone (made on a thread of its own while the page is answered), not as a second copy of a document
// of tens of megabytes, and read from the file again when they are the base of its next write, which they are only
// if the file still holds exactly them. That read can start ahead, once the page begins a save, so that the page's
// own work before it sends the edit hides it; the edit still takes the bytes only once every piece matched.
//
// Threads: safe from any thread.
class KeptBases {
 public:
  void keep(const std::string& target, std::string id, ByteSpans bytes, const FileIdentity& written);
  // Keeps `bytes`, read from `target` while it was `read`, by their fingerprint.
  void keep_read(const std::string& target, std::string id, std::shared_ptr<const std::string> bytes,
                 const FileIdentity& read);
  // Starts reading again, on a thread of its own, the bytes kept of `target` by their fingerprint, from `file` (the
  // target opened), for the next base() of them to take instead of reading them itself. Nothing for bytes kept
  // themselves, or when no thread is to be had.
  void read_again_ahead(const std::string& target, FileDescriptor file);
  // Throws EditRefused unless `id` names the bytes kept for `target`, of `length`, and the file is still the one
  // they were written to or read from. Bytes kept by their fingerprint are those read ahead (see
  // read_again_ahead), else read again from the file that `open_target` opens (invalid when it cannot).
  ByteSpans base(const std::string& target, std::string_view id, std::size_t length, const FileIdentity& on_disk,
                 const std::function<FileDescriptor()>& open_target);
  void forget(const std::string& target);

 private:
  struct Kept {
    std::string target;
    std::string id;
    std::size_t length = 0;
    // The bytes themselves, or nothing when the file holds them and only their fingerprint is kept.
    ByteSpans bytes;
    std::shared_future<std::optional<BytesFingerprint>> fingerprint;
    // The fingerprinted bytes read again ahead of the next base(), which takes them; nothing when they did not
    // match.
    std::shared_future<std::optional<ByteSpans>> read_ahead;
    FileIdentity written;
  };

  void add(Kept kept);

  mutable std::mutex lock_;
  std::deque<Kept> kept_;
};

}  // namespace fabulanos
