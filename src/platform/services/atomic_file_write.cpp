#include "platform/services/atomic_file_write.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <functional>
#include <mutex>
#include <string>

#include "access/access_error.hpp"
#include "access/link_free_path.hpp"
#include "platform/services/service_error.hpp"

namespace fabulanos {
namespace {

constexpr std::string_view save_suffix = ".fabulanos-save";

[[noreturn]] void fail(const std::filesystem::path& target, int error_number) {
  if (error_number == ELOOP) throw forbidden_path(target.native());
  throw ServiceError("cannot save " + target.string() + ": " + g_strerror(error_number));
}

// Two saves of one target would share its save name.
std::mutex& lock_for(const std::filesystem::path& target) {
  static std::array<std::mutex, 16> locks;
  return locks[std::hash<std::string>{}(target.native()) % locks.size()];
}

bool write_all(int file, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = write(file, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

FileDescriptor open_directory(const std::filesystem::path& directory) {
  FileDescriptor opened = open_link_free(directory, O_RDONLY | O_DIRECTORY);
  // A directory we may write in but not list: everything works but flushing it.
  if (!opened.valid() && errno == EACCES) opened = open_link_free(directory, O_PATH | O_DIRECTORY);
  return opened;
}

// The documented way to name an unnamed file without privileges goes through /proc; where
// /proc is missing, newer kernels accept AT_EMPTY_PATH from the file's own opener.
bool give_name(const FileDescriptor& file, int directory, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(file.get());
  if (linkat(AT_FDCWD, self.c_str(), directory, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  return linkat(file.get(), "", directory, name.c_str(), AT_EMPTY_PATH) == 0;
}

}  // namespace

void write_file_atomically(const std::filesystem::path& target, std::string_view contents) {
  const std::string name = target.filename().native();
  if (name.empty()) fail(target, EISDIR);
  const std::lock_guard lock(lock_for(target));
  const FileDescriptor directory = open_directory(target.parent_path());
  if (!directory.valid()) fail(target, errno);

  const std::string save_name = "." + name + std::string(save_suffix);
  // Left by a save that was killed just before its rename; the name is this target's alone.
  unlinkat(directory.get(), save_name.c_str(), 0);
  struct stat existing {};
  const bool keeps_mode = fstatat(directory.get(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISREG(existing.st_mode);

  bool named = false;
  FileDescriptor file(openat(directory.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (!file.valid()) {
    // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without it.
    if (errno != EOPNOTSUPP && errno != EISDIR) fail(target, errno);
    file = FileDescriptor(
        openat(directory.get(), save_name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file.valid()) fail(target, errno);
    named = true;
  }
  const auto give_up = [&](int error_number) {
    if (named) unlinkat(directory.get(), save_name.c_str(), 0);
    fail(target, error_number);
  };
  if (!write_all(file.get(), contents)) give_up(errno);
  if (keeps_mode && fchmod(file.get(), existing.st_mode & 07777) != 0) give_up(errno);
  if (fsync(file.get()) != 0) give_up(errno);
  if (!named) {
    if (!give_name(file, directory.get(), save_name)) fail(target, errno);
    named = true;
  }
  if (renameat(directory.get(), save_name.c_str(), directory.get(), name.c_str()) != 0) give_up(errno);
  // The rename is only durable once the directory entry is on disk too.
  fsync(directory.get());
}

}  // namespace fabulanos
