#include "platform/services/executable_replacement.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/services/service_error.hpp"

namespace fabulanos {
namespace {

constexpr std::string_view random_part = "XXXXXX";

[[noreturn]] void fail(const std::string& what, int error) {
  throw ServiceError("the update could not be installed: " + what + ": " + std::strerror(error));
}

std::filesystem::path directory_of(const std::filesystem::path& target) {
  return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// ".<name>.update-": the new file's name up to its random part.
std::string name_prefix(const std::filesystem::path& target) {
  // Appended, not `"…" + std::string`: GCC 12 at -O3 reports a false -Wrestrict inside that operator.
  return std::string(".").append(target.filename().string()).append(".update-");
}

}  // namespace

ExecutableReplacement::ExecutableReplacement(const std::filesystem::path& target)
    : target_(target), directory_(directory_of(target)) {
  if (stat(target_.c_str(), &installed_) != 0) fail(target_.string(), errno);
  path_ = (directory_ / (name_prefix(target_) + std::string(random_part))).string();
  // Created as 0600: nobody can run or swap a half-written program.
  descriptor_ = mkostemp(path_.data(), O_CLOEXEC);
  if (descriptor_ < 0) fail("creating a file beside " + target_.string(), errno);
  if (flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(descriptor_);
    unlink(path_.c_str());
    fail("locking the new file", error);
  }
}

ExecutableReplacement::~ExecutableReplacement() {
  if (mapping_ != nullptr) munmap(mapping_, size_);
  if (!renamed_) unlink(path_.c_str());
  close(descriptor_);
}

void ExecutableReplacement::write(std::string_view piece) {
  while (!piece.empty()) {
    const auto written = ::write(descriptor_, piece.data(), piece.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) fail("writing the new file", written < 0 ? errno : EIO);
    piece.remove_prefix(static_cast<std::size_t>(written));
    size_ += static_cast<std::size_t>(written);
  }
}

std::string_view ExecutableReplacement::written() {
  if (size_ == 0) return {};
  if (mapping_ == nullptr) {
    void* mapped = mmap(nullptr, size_, PROT_READ, MAP_SHARED, descriptor_, 0);
    if (mapped == MAP_FAILED) fail("reading the new file back", errno);
    mapping_ = mapped;
  }
  return {static_cast<const char*>(mapping_), size_};
}

void ExecutableReplacement::install() {
  if (fchmod(descriptor_, installed_.st_mode & 07777) != 0) fail("setting the new file's mode", errno);
  if (fsync(descriptor_) != 0) fail("flushing the new file", errno);
  // Renamed while still open and locked, so no other start can take it for a leftover meanwhile.
  if (rename(path_.c_str(), target_.c_str()) != 0) fail("renaming the new file over " + target_.string(), errno);
  renamed_ = true;

  // The rename only lasts a power cut once the directory entry is on disk too.
  const int folder = open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
}

void remove_stale_replacements(const std::filesystem::path& target) noexcept {
  const std::string prefix = name_prefix(target);
  DIR* folder = opendir(directory_of(target).c_str());
  if (folder == nullptr) return;
  const int folder_descriptor = dirfd(folder);
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || name.size() != prefix.size() + random_part.size()) continue;
    const int file = openat(folder_descriptor, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) continue;
    struct stat opened {};
    struct stat named {};
    // Only a regular file that no install holds, and still the one under that name.
    if (fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) && flock(file, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folder_descriptor, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == opened.st_ino &&
        named.st_dev == opened.st_dev) {
      unlinkat(folder_descriptor, entry->d_name, 0);
    }
    close(file);
  }
  closedir(folder);
}

}  // namespace fabulanos
