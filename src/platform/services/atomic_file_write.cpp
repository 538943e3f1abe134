#include "platform/services/atomic_file_write.hpp"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "access/access_error.hpp"
#include "access/link_free_path.hpp"
#include "platform/services/service_error.hpp"
#include "platform/webview/glib_ptr.hpp"

namespace fabulanos {
namespace {

constexpr std::string_view save_suffix = ".fabulanos-save";
// Hex digits of the document name's hash in its save name.
constexpr std::size_t save_name_hash_length = 16;
// Random names tried while other users' files hold the ones before.
constexpr int random_name_attempts = 8;

[[noreturn]] void fail(const std::filesystem::path& target, int error_number) {
  if (error_number == ELOOP) throw forbidden_path(target.native());
  throw ServiceError("cannot save " + target.string() + ": " + g_strerror(error_number));
}

// Two saves of one target would share its save name.
std::mutex& lock_for(const std::filesystem::path& target) {
  static std::array<std::mutex, 16> locks;
  return locks[std::hash<std::string>{}(target.native()) % locks.size()];
}

using Pieces = std::span<const std::string_view>;

std::size_t length_of(Pieces contents) {
  std::size_t length = 0;
  for (const auto piece : contents) length += piece.size();
  return length;
}

bool write_piece(int file, std::string_view contents) {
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

bool write_all(int file, Pieces contents) {
  return std::all_of(contents.begin(), contents.end(),
                     [&](std::string_view piece) { return write_piece(file, piece); });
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

std::string random_save_name(const std::string& save_name) {
  const auto stem = save_name.substr(0, save_name.size() - save_suffix.size());
  return stem + "-" + std::to_string(g_random_int()) + std::string(save_suffix);
}

// Takes the target's save name with `take`, or, while another user's file holds it (as in a
// shared folder with the sticky bit, where it cannot be removed), a random name beside it.
// Answers the name taken, or nothing with errno set.
template <typename Take>
std::optional<std::string> take_save_name(const std::string& save_name, Take take) {
  std::string name = save_name;
  for (int attempt = 0; attempt <= random_name_attempts; ++attempt) {
    if (take(name)) return name;
    if (errno != EEXIST) return std::nullopt;
    name = random_save_name(save_name);
  }
  return std::nullopt;
}

// Left by a save of ours that was killed before its rename. Anything else under that name is
// not ours to remove.
void remove_own_leftover(int directory, const std::string& save_name) {
  struct stat leftover {};
  if (fstatat(directory, save_name.c_str(), &leftover, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(leftover.st_mode) &&
      leftover.st_uid == geteuid()) {
    unlinkat(directory, save_name.c_str(), 0);
  }
}

// The document being replaced, opened for writing: a document we may not write is refused, as
// writing it in place would be, and its mode and group pass to the new copy. Nothing when
// there is no regular file under the name yet.
FileDescriptor open_document(int directory, const std::string& name, const std::filesystem::path& target,
                             struct stat& status) {
  if (fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) fail(target, errno);
    return {};
  }
  if (S_ISLNK(status.st_mode)) fail(target, ELOOP);
  if (!S_ISREG(status.st_mode)) return {};
  // O_NONBLOCK: a name swapped for a FIFO meanwhile must not hold the save.
  FileDescriptor document(openat(directory, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!document.valid() || fstat(document.get(), &status) != 0) fail(target, errno);
  if (!S_ISREG(status.st_mode)) return {};
  return document;
}

bool folder_refuses(int error_number) { return error_number == EACCES || error_number == EPERM; }

// Where the folder refuses new names but the document may be written. The document is touched
// only once the whole new text is safe in the copy, so that whatever stops the write half-way (a
// kill, a full disk) leaves either the old text or the copy; its length is set once, at the end.
// The space is set aside first, so that a full disk mostly stops the save before the first byte.
void write_in_place(const FileDescriptor& document, Pieces contents, const std::filesystem::path& target,
                    const InPlaceCopy* copy, int refusal) {
  if (copy == nullptr) fail(target, refusal);
  std::string kept_in;
  try {
    kept_in = copy->keep(contents);
  } catch (const std::exception& error) {
    throw ServiceError("cannot save " + target.string() + ": the new text could not be kept first (" + error.what() +
                       "); the document on disk is unchanged");
  }
  const auto fail_with_copy = [&](int error_number, std::string_view document_state) {
    throw ServiceError("cannot save " + target.string() + ": " + g_strerror(error_number) + "; the document on disk " +
                       std::string(document_state) + ", and the new text is kept in " + kept_in);
  };
  const auto length = static_cast<off_t>(length_of(contents));
  if (length > 0) {
    int reserved = 0;
    while ((reserved = fallocate(document.get(), FALLOC_FL_KEEP_SIZE, 0, length)) != 0 && errno == EINTR) {
    }
    if (reserved != 0 && errno != EOPNOTSUPP && errno != ENOSYS) fail_with_copy(errno, "is unchanged");
  }
  if (!write_all(document.get(), contents) || ftruncate(document.get(), length) != 0 || fsync(document.get()) != 0) {
    fail_with_copy(errno, "may be incomplete");
  }
  copy->discard();
}

void replace_file(const std::filesystem::path& target, Pieces contents, mode_t permission_mask,
                  const InPlaceCopy* in_place_copy) {
  const std::string name = target.filename().native();
  if (name.empty()) fail(target, EISDIR);
  const FileDescriptor directory = open_directory(target.parent_path());
  if (!directory.valid()) fail(target, errno);

  const std::string save_name = save_name_for(name);
  remove_own_leftover(directory.get(), save_name);
  struct stat existing {};
  const FileDescriptor document = open_document(directory.get(), name, target, existing);

  // Security check: the copy is created readable by us alone (a new document with the mode asked
  // for) and gets the document's group and mode before its first byte, so that no one who may not
  // read the document can open the copy while it fills.
  const mode_t create_mode = document.valid() ? 0600 : 0666 & permission_mask;
  std::optional<std::string> named;
  FileDescriptor file(openat(directory.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, create_mode));
  if (!file.valid()) {
    // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without it.
    if (errno == EOPNOTSUPP || errno == EISDIR) {
      named = take_save_name(save_name, [&](const std::string& candidate) {
        file = FileDescriptor(openat(directory.get(), candidate.c_str(),
                                     O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, create_mode));
        return file.valid();
      });
    }
    if (!file.valid()) {
      if (document.valid() && folder_refuses(errno)) {
        return write_in_place(document, contents, target, in_place_copy, errno);
      }
      fail(target, errno);
    }
  }
  const auto give_up = [&](int error_number) {
    if (named) unlinkat(directory.get(), named->c_str(), 0);
    fail(target, error_number);
  };
  if (document.valid()) {
    mode_t mode = existing.st_mode & 07777 & permission_mask;
    // Not our group to give when we are no member of it: the copy then keeps ours, which must not
    // gain the access meant for the document's.
    if (fchown(file.get(), static_cast<uid_t>(-1), existing.st_gid) != 0) {
      if (errno != EPERM) give_up(errno);
      mode &= ~S_IRWXG;
    }
    // After the group: a change of group clears the set-group-ID bit.
    if (fchmod(file.get(), mode) != 0) give_up(errno);
  }
  if (!write_all(file.get(), contents)) give_up(errno);
  if (fsync(file.get()) != 0) give_up(errno);
  if (!named) {
    named = take_save_name(save_name,
                           [&](const std::string& candidate) { return give_name(file, directory.get(), candidate); });
    if (!named) fail(target, errno);
  }
  if (renameat(directory.get(), named->c_str(), directory.get(), name.c_str()) != 0) {
    // A folder with the sticky bit keeps another user's document from being replaced.
    const int error_number = errno;
    if (!document.valid() || !folder_refuses(error_number)) give_up(error_number);
    unlinkat(directory.get(), named->c_str(), 0);
    return write_in_place(document, contents, target, in_place_copy, error_number);
  }
  // The rename is only durable once the directory entry is on disk too.
  fsync(directory.get());
  if (in_place_copy != nullptr) in_place_copy->discard();
}

}  // namespace

void write_file_during_save(const std::filesystem::path& target, std::span<const std::string_view> contents,
                            mode_t permission_mask) {
  replace_file(target, contents, permission_mask, nullptr);
}

std::string save_name_for(std::string_view document_name) {
  const GCharPtr digest(g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(document_name.data()), document_name.size()));
  return "." + std::string(digest.get(), save_name_hash_length) + std::string(save_suffix);
}

void write_file_atomically(const std::filesystem::path& target, std::span<const std::string_view> contents,
                           const InPlaceCopy* in_place_copy, mode_t permission_mask) {
  const std::lock_guard lock(lock_for(target));
  replace_file(target, contents, permission_mask, in_place_copy);
}

void write_file_atomically(const std::filesystem::path& target, std::string_view contents,
                           const InPlaceCopy* in_place_copy, mode_t permission_mask) {
  write_file_atomically(target, std::span<const std::string_view>(&contents, 1), in_place_copy, permission_mask);
}

}  // namespace fabulanos
