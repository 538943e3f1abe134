#include "platform/services/files_service.hpp"

#include <glib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "access/file_scope.hpp"
#include "access/path_argument.hpp"
#include "platform/webview/glib_ptr.hpp"
#include "platform/services/atomic_file_write.hpp"
#include "platform/services/service_error.hpp"

namespace fabulanos {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

[[noreturn]] void throw_system_error(std::string_view action, const std::filesystem::path& path, int error_number) {
  throw ServiceError(std::string(action) + " " + path.string() + ": " + g_strerror(error_number));
}

// Read straight into the answer's buffer: book files run to megabytes, and every extra copy of
// them costs page faults.
std::string contents_of(const std::filesystem::path& file) {
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw_system_error("cannot open", file, errno);
  struct stat status {};
  std::string contents;
  // One byte of room beyond the size lets the read that meets the end do so without growing.
  if (fstat(descriptor, &status) == 0 && status.st_size > 0) contents.reserve(static_cast<std::size_t>(status.st_size) + 1);
  constexpr std::size_t chunk = 1 << 16;
  for (;;) {
    const std::size_t filled = contents.size();
    contents.resize(contents.capacity() > filled ? contents.capacity() : filled + chunk);
    const ssize_t count = read(descriptor, contents.data() + filled, contents.size() - filled);
    if (count < 0 && errno == EINTR) {
      contents.resize(filled);
      continue;
    }
    if (count <= 0) {
      const int error_number = errno;
      contents.resize(filled);
      close(descriptor);
      if (count < 0) throw_system_error("cannot read", file, error_number);
      return contents;
    }
    contents.resize(filled + static_cast<std::size_t>(count));
  }
}

}  // namespace

std::string FilesService::read_text(std::string_view path) const {
  std::string text = contents_of(scope_.check(parse_path_argument(path)));
  if (std::string_view(text).starts_with(byte_order_mark)) text.erase(0, byte_order_mark.size());
  if (g_utf8_validate_len(text.data(), text.size(), nullptr)) return text;
  const GCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
  return valid.get();
}

std::string FilesService::read_bytes(std::string_view path) const {
  return contents_of(scope_.check(parse_path_argument(path)));
}

void FilesService::write(std::string_view path, std::string_view contents) const {
  write_file_atomically(scope_.check(parse_path_argument(path)), contents);
}

bool FilesService::exists(std::string_view path) const {
  return g_file_test(scope_.check(parse_path_argument(path)).c_str(), G_FILE_TEST_EXISTS);
}

void FilesService::remove(std::string_view path) const {
  const auto target = scope_.check(parse_path_argument(path));
  if (std::remove(target.c_str()) != 0) throw_system_error("cannot remove", target, errno);
}

void FilesService::make_directory(std::string_view path, bool recursive) const {
  const auto target = scope_.check(parse_path_argument(path));
  const int result = recursive ? g_mkdir_with_parents(target.c_str(), 0777) : mkdir(target.c_str(), 0777);
  if (result != 0) throw_system_error("cannot create directory", target, errno);
}

}  // namespace fabulanos
