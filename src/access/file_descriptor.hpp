#pragma once

#include <unistd.h>

#include <cerrno>

#include <utility>

namespace fabulanos {

// Owns one POSIX file descriptor and closes it. An invalid one (-1) stands for a failed open,
// with errno left as the open set it.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset();
      descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return descriptor_; }
  bool valid() const { return descriptor_ >= 0; }

 private:
  // Keeps errno, which callers read after a failed open while other descriptors go out of scope.
  void reset() {
    if (descriptor_ < 0) return;
    const int saved = errno;
    close(descriptor_);
    errno = saved;
    descriptor_ = -1;
  }

  int descriptor_ = -1;
};

}  // namespace fabulanos
