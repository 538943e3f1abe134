#include "platform/services/read_file_contents.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "access/link_free_path.hpp"
#include "platform/services/service_error.hpp"

namespace fabulanos {

FileDescriptor open_for_reading(const std::filesystem::path& file) {
  return open_link_free(file, O_RDONLY | O_NONBLOCK | O_NOCTTY);
}

// Book files run to megabytes, and every extra copy of them costs page faults.
std::string read_file_contents(const FileDescriptor& file, const std::filesystem::path& path) {
  struct stat status {};
  if (fstat(file.get(), &status) != 0) throw ServiceError("cannot read " + path.string() + ": " + g_strerror(errno));
  if (!S_ISREG(status.st_mode)) throw ServiceError("cannot read " + path.string() + ": not a regular file");
  std::string contents;
  // One byte of room beyond the size lets the read that meets the end do so without growing.
  if (status.st_size > 0) contents.reserve(static_cast<std::size_t>(status.st_size) + 1);
  constexpr std::size_t chunk = 1 << 16;
  for (;;) {
    const std::size_t filled = contents.size();
    contents.resize(contents.capacity() > filled ? contents.capacity() : filled + chunk);
    const ssize_t count = read(file.get(), contents.data() + filled, contents.size() - filled);
    if (count < 0 && errno == EINTR) {
      contents.resize(filled);
      continue;
    }
    if (count <= 0) {
      const int error_number = errno;
      contents.resize(filled);
      if (count < 0) throw ServiceError("cannot read " + path.string() + ": " + g_strerror(error_number));
      return contents;
    }
    contents.resize(filled + static_cast<std::size_t>(count));
  }
}

}  // namespace fabulanos
