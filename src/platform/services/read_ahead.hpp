#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>

#include "access/file_descriptor.hpp"

namespace fabulanos {

// One file read on a thread of its own before anyone asks for it (the document named at launch, while the
// window and its page start), and handed to the first read of that same file that finds it unchanged.
//
// Unchanged means the same inode, size, modification and change times as when it was read, and a change time
// older than the read by more than the clock's step: any write after it would leave a later change time.
// A file that changed, or changed too recently to tell, is read again by whoever asks.
//
// Threads: every member is safe from any thread.
class ReadAhead {
 public:
  // What the file's contents become for the reader: its text, say.
  using Reader = std::function<std::string(const FileDescriptor&, const std::filesystem::path&)>;

  // Starts reading `file` (link free) with `read`, in place of any read ahead not yet taken.
  void start(std::filesystem::path file, Reader read);

  // What was read ahead of `file`, when `opened` (a descriptor of the file as the caller opened it now)
  // is that file unchanged; waits for the read if it is still going. Once: later calls answer nothing.
  std::optional<std::string> take(const std::filesystem::path& file, const FileDescriptor& opened);

 private:
  struct Identity {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;
  };
  struct Snapshot {
    Identity identity;
    std::string contents;
  };
  struct Pending {
    std::filesystem::path file;
    std::future<std::optional<Snapshot>> snapshot;
  };

  static std::optional<Identity> identity_of(const FileDescriptor& opened);
  static bool same(const Identity& a, const Identity& b);
  static std::optional<Snapshot> snapshot_of(const std::filesystem::path& file, const Reader& read);

  std::mutex mutex_;
  std::optional<Pending> pending_;
};

}  // namespace fabulanos
