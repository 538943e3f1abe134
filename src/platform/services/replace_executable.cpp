/*
 * Installs a new program by filling a temporary file beside the target and renaming it over the
 * target's name. Each failure up to the rename throws through fail(), and NewFileGuard then
 * removes the temporary file as the exception passes.
 */
#include "platform/services/replace_executable.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/services/service_error.hpp"

namespace fabulanos {
namespace {

[[noreturn]] void fail(const std::string& what, int error) {
  throw ServiceError("the update could not be installed: " + what + ": " + std::strerror(error));
}

// Removes the new file unless it was renamed into place.
class NewFileGuard {
 public:
  explicit NewFileGuard(std::string path) : path_(std::move(path)) {}
  ~NewFileGuard() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  NewFileGuard(const NewFileGuard&) = delete;
  NewFileGuard& operator=(const NewFileGuard&) = delete;
  const std::string& path() const { return path_; }
  // To be called once the rename is done; the empty path tells the destructor to unlink nothing.
  void keep() { path_.clear(); }

 private:
  std::string path_;
};

void write_all(int descriptor, std::string_view contents) {
  while (!contents.empty()) {
    const auto written = write(descriptor, contents.data(), contents.size());
    if (written < 0 && errno == EINTR) continue;
    // A write that returns 0 sets no errno, so EIO stands in for it; retrying could loop without
    // end.
    if (written <= 0) fail("writing the new file", written < 0 ? errno : EIO);
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void replace_executable(const std::filesystem::path& target, std::string_view contents) {
  struct stat installed {};
  if (stat(target.c_str(), &installed) != 0) fail(target.string(), errno);
  const auto directory = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");

  // It has to lie in the target's directory because rename works only within one file system.
  // mkostemp replaces the X's in place, so `name` then holds the real path.
  std::string name = (directory / ("." + target.filename().string() + ".update-XXXXXX")).string();
  const int descriptor = mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0) fail("creating a file beside " + target.string(), errno);
  NewFileGuard pending(name);
  try {
    // mkostemp creates the file as 0600; the new program keeps the installed one's permissions.
    if (fchmod(descriptor, installed.st_mode & 07777) != 0) fail("setting the new file's mode", errno);
    write_all(descriptor, contents);
    // Flushed before the rename, or a power cut could leave the target's name on a file whose
    // bytes never reached the disk.
    if (fsync(descriptor) != 0) fail("flushing the new file", errno);
  } catch (...) {
    close(descriptor);
    throw;
  }
  if (close(descriptor) != 0) fail("closing the new file", errno);
  if (rename(pending.path().c_str(), target.c_str()) != 0) fail("renaming the new file over " + target.string(), errno);
  pending.keep();

  // The rename only lasts a power cut once the directory entry is on disk too.
  const int folder = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new program is already in place here, so a folder that cannot be opened is not reported as
  // a failure.
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
}

}  // namespace fabulanos
