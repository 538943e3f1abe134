#include "access/link_free_path.hpp"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

namespace fabulanos {
namespace {

constexpr int directory_step = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::vector<std::string> components_of(const std::filesystem::path& absolute) {
  std::vector<std::string> components;
  for (const auto& component : absolute.relative_path()) {
    if (!component.empty()) components.push_back(component.native());
  }
  return components;
}

bool needs_mode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

bool is_link(int directory, const std::string& name) {
  struct stat status {};
  return fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

// O_DIRECTORY with O_NOFOLLOW fails on a link with ENOTDIR; callers are told ELOOP, as openat2 says.
FileDescriptor open_directory_step(int directory, const std::string& name) {
  FileDescriptor next(openat(directory, name.c_str(), directory_step));
  if (!next.valid() && errno == ENOTDIR && is_link(directory, name)) errno = ELOOP;
  return next;
}

// Seccomp filters of some sandboxes answer EPERM for system calls they do not know.
std::atomic<bool> openat2_missing = false;

}  // namespace

FileDescriptor open_link_free(const std::filesystem::path& absolute, int flags, mode_t mode) {
  if (!openat2_missing.load(std::memory_order_relaxed)) {
    open_how how{};
    how.flags = static_cast<unsigned long long>(flags | O_CLOEXEC);
    how.mode = needs_mode(flags) ? mode : 0;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long descriptor = syscall(SYS_openat2, AT_FDCWD, absolute.c_str(), &how, sizeof how);
    if (descriptor >= 0) return FileDescriptor(static_cast<int>(descriptor));
    if (errno != ENOSYS && errno != EPERM) return {};
    if (errno == ENOSYS) openat2_missing.store(true, std::memory_order_relaxed);
  }
  return open_link_free_stepwise(absolute, flags, mode);
}

FileDescriptor open_link_free_stepwise(const std::filesystem::path& absolute, int flags, mode_t mode) {
  const auto components = components_of(absolute);
  if (components.empty()) return FileDescriptor(open("/", flags | O_CLOEXEC, mode));
  FileDescriptor directory(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  for (std::size_t index = 0; index + 1 < components.size(); ++index) {
    if (!directory.valid()) return {};
    directory = open_directory_step(directory.get(), components[index]);
  }
  if (!directory.valid()) return {};
  const std::string& last = components.back();
  FileDescriptor opened(openat(directory.get(), last.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode));
  if (!opened.valid()) {
    if (errno == ENOTDIR && is_link(directory.get(), last)) errno = ELOOP;
    return opened;
  }
  // O_PATH with O_NOFOLLOW opens a link itself instead of failing.
  struct stat status {};
  if ((flags & O_PATH) != 0 && fstat(opened.get(), &status) == 0 && S_ISLNK(status.st_mode)) {
    errno = ELOOP;
    return {};
  }
  return opened;
}

int make_directory_link_free(const std::filesystem::path& absolute, bool parents, mode_t mode) {
  const auto components = components_of(absolute);
  FileDescriptor directory(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!directory.valid()) return errno;
  if (components.empty()) return parents ? 0 : EEXIST;
  for (std::size_t index = 0; index < components.size(); ++index) {
    const std::string& name = components[index];
    const bool last = index + 1 == components.size();
    FileDescriptor next = open_directory_step(directory.get(), name);
    if (next.valid()) {
      if (last && !parents) return EEXIST;
      directory = std::move(next);
      continue;
    }
    if (errno != ENOENT) return errno;
    if (!last && !parents) return ENOENT;
    if (mkdirat(directory.get(), name.c_str(), mode) != 0 && (errno != EEXIST || (last && !parents))) return errno;
    // Opened again without following: whatever took the name meanwhile must be the directory.
    next = open_directory_step(directory.get(), name);
    if (!next.valid()) return errno;
    directory = std::move(next);
  }
  return 0;
}

}  // namespace fabulanos
