#include "platform/services/read_file_contents.hpp"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/services/service_error.hpp"

namespace fabulanos {

// Book files run to megabytes, and every extra copy of them costs page faults.
std::string read_file_contents(const FileDescriptor& file, const std::filesystem::path& path) {
  struct stat status {};
  std::string contents;
  // One byte of room beyond the size lets the read that meets the end do so without growing.
  if (fstat(file.get(), &status) == 0 && status.st_size > 0) contents.reserve(static_cast<std::size_t>(status.st_size) + 1);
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
