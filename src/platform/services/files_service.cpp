#include "platform/services/files_service.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "access/access_error.hpp"
#include "access/file_scope.hpp"
#include "access/link_free_path.hpp"
#include "access/path_argument.hpp"
#include "platform/services/atomic_file_write.hpp"
#include "platform/services/document_edit.hpp"
#include "platform/services/read_file_contents.hpp"
#include "platform/services/seen_file_versions.hpp"
#include "platform/services/service_error.hpp"
#include "platform/webview/glib_ptr.hpp"

namespace fabulanos {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr std::string_view recovery_copies_folder = "recovery-copies";
// Where saves in place kept their copies before the store of recovery copies.
constexpr std::string_view earlier_in_place_copies_folder = "in-place-saves";

// Security check: the scope's answer holds no link, so a link met while opening it was swapped
// in after the check; the path is refused as it would have been then.
[[noreturn]] void throw_failure(std::string_view action, const std::filesystem::path& target, std::string_view path,
                                int error_number) {
  if (error_number == ELOOP) throw forbidden_path(path);
  throw ServiceError(std::string(action) + " " + target.string() + ": " + g_strerror(error_number));
}

FileIdentity identity_of(const struct stat& status) {
  return {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

// Nothing when there is no file at `target` (or it cannot be looked at).
std::optional<FileIdentity> identity_on_disk(const std::filesystem::path& target) {
  struct stat status {};
  if (lstat(target.c_str(), &status) != 0) return std::nullopt;
  return identity_of(status);
}

FileIdentity identity_of(const std::filesystem::path& target) {
  return identity_on_disk(target).value_or(FileIdentity{});
}

// Takes the file as a write of it left it, written or not, for the version this host wrote as `id`: a write that
// failed half-way through a save in place changed it too, and that is no change of another program's.
class SeenOnceWritten {
 public:
  SeenOnceWritten(SeenFileVersions& seen, const std::filesystem::path& target, const std::string& id)
      : seen_(seen), target_(target), id_(id) {}
  SeenOnceWritten(const SeenOnceWritten&) = delete;
  SeenOnceWritten& operator=(const SeenOnceWritten&) = delete;
  ~SeenOnceWritten() {
    try {
      if (const auto version = identity_on_disk(target_)) {
        seen_.seen(target_.native(), id_, *version);
      } else {
        seen_.forget(target_.native());
      }
    } catch (...) {
      // Out of memory: the next write over the file may ask about a change that was ours.
    }
  }

 private:
  SeenFileVersions& seen_;
  const std::filesystem::path& target_;
  const std::string& id_;
};

std::optional<FileIdentity> identity_of(const FileDescriptor& opened) {
  struct stat status {};
  if (fstat(opened.get(), &status) != 0) return std::nullopt;
  return identity_of(status);
}

FileDescriptor opened_for_reading(const std::filesystem::path& file, std::string_view path) {
  FileDescriptor descriptor = open_for_reading(file);
  if (!descriptor.valid()) throw_failure("cannot open", file, path, errno);
  return descriptor;
}

struct FileText {
  std::string text;
  // The text is the file's bytes as they are.
  bool as_on_disk;
};

FileText text_of(std::string bytes) {
  bool as_on_disk = true;
  if (std::string_view(bytes).starts_with(byte_order_mark)) {
    bytes.erase(0, byte_order_mark.size());
    as_on_disk = false;
  }
  if (g_utf8_validate_len(bytes.data(), bytes.size(), nullptr)) return {std::move(bytes), as_on_disk};
  const GCharPtr valid(g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())));
  return {valid.get(), false};
}

}  // namespace

FilesService::FilesService(const FileScope& scope, const std::filesystem::path& data_directory)
    : scope_(scope),
      data_directory_(scope.resolve(data_directory)),
      recovery_copies_(scope.resolve(data_directory / recovery_copies_folder),
                       scope.resolve(data_directory / earlier_in_place_copies_folder)) {}

bool FilesService::in_data_directory(const std::filesystem::path& target) const {
  if (!data_directory_) return false;
  const auto [ends, _] = std::mismatch(data_directory_->begin(), data_directory_->end(), target.begin(), target.end());
  return ends == data_directory_->end();
}

std::optional<std::string> FilesService::interrupted_save_copy(std::string_view path) const {
  const auto target = scope_.check(parse_path_argument(path));
  if (const auto copy = recovery_copies_.interrupted_save_of(target, path)) return copy->string();
  return std::nullopt;
}

std::vector<std::string> FilesService::list_files(std::string_view path) const {
  const auto folder = scope_.check(parse_path_argument(path));
  std::vector<std::string> names;
  const FileDescriptor opened = open_link_free(folder, O_RDONLY | O_DIRECTORY);
  if (!opened.valid()) {
    if (errno == ENOENT) return names;
    throw_failure("cannot list", folder, path, errno);
  }
  DIR* entries = fdopendir(dup(opened.get()));
  if (entries == nullptr) throw_failure("cannot list", folder, path, errno);
  while (const dirent* entry = readdir(entries)) {
    struct stat status {};
    if (fstatat(opened.get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)) {
      names.emplace_back(entry->d_name);
    }
  }
  closedir(entries);
  std::sort(names.begin(), names.end());
  return names;
}

std::filesystem::path FilesService::entry_to_remove(const std::filesystem::path& path) const {
  // A link is removed itself, never its target...
  try {
    return scope_.check(path, std::nullopt, FinalLink::keep);
  } catch (const AccessError&) {
    // ...unless only the file it leads to is the page's: a document opened through a link was
    // granted as that file, and deleting the document removes it. What it admits the page may
    // already overwrite.
    return scope_.check(path);
  }
}

std::string FilesService::read_contents(const std::filesystem::path& file, const FileDescriptor& descriptor) const {
  if (auto contents = read_ahead_.take(file, descriptor)) return std::move(*contents);
  return read_file_contents(descriptor, file);
}

std::string FilesService::read_text(std::string_view path) const {
  const auto file = scope_.check(parse_path_argument(path));
  return text_of(read_contents(file, opened_for_reading(file, path))).text;
}

std::shared_ptr<const std::string> FilesService::read_text_keeping(std::string_view path, std::string keep_as) const {
  const auto file = scope_.check(parse_path_argument(path));
  const FileDescriptor descriptor = opened_for_reading(file, path);
  const auto before = identity_of(descriptor);
  if (before) seen_.seen(file.native(), keep_as, *before);
  auto [text, as_on_disk] = text_of(read_contents(file, descriptor));
  auto shared = std::make_shared<const std::string>(std::move(text));
  // A file changed while it was read may hold other bytes than those read.
  if (as_on_disk && before && before == identity_of(descriptor))
    kept_.keep_read(file.native(), std::move(keep_as), shared, *before);
  return shared;
}

void FilesService::read_text_ahead(std::string_view path) noexcept {
  try {
    read_ahead_.start(scope_.check(parse_path_argument(path)), read_file_contents);
  } catch (...) {
    // The page's own read meets the refusal.
  }
}

std::string FilesService::read_bytes(std::string_view path) const {
  const auto file = scope_.check(parse_path_argument(path));
  return read_file_contents(opened_for_reading(file, path), file);
}

mode_t FilesService::permission_mask_for(const std::filesystem::path& target) const {
  return in_data_directory(target) ? S_IRWXU : 07777;
}

void FilesService::write(std::string_view path, std::string_view contents) const {
  const auto target = scope_.check(parse_path_argument(path));
  kept_.forget(target.native());
  const std::string unnamed;
  const SeenOnceWritten seen(seen_, target, unnamed);
  const auto copy = recovery_copies_.copy_of(target, path);
  write_file_atomically(target, contents, &copy, permission_mask_for(target));
}

void FilesService::write_spans(std::string_view path, const std::filesystem::path& target, const ByteSpans& contents,
                               const std::string& written_as) const {
  kept_.forget(target.native());
  const SeenOnceWritten seen(seen_, target, written_as);
  const auto copy = recovery_copies_.copy_of(target, path);
  write_file_atomically(target, contents.views(), &copy, permission_mask_for(target));
}

void FilesService::write_keeping(std::string_view path, std::string contents, std::string keep_as) const {
  const auto target = scope_.check(parse_path_argument(path));
  const ByteSpans bytes(std::move(contents));
  write_spans(path, target, bytes, keep_as);
  kept_.keep(target.native(), std::move(keep_as), bytes, identity_of(target));
}

void FilesService::write_keeping_if_unchanged(std::string_view path, std::string contents, std::string keep_as,
                                              std::string_view seen_as) const {
  const auto target = scope_.check(parse_path_argument(path));
  // A file that is gone is written anew, as any write does.
  if (const auto on_disk = identity_on_disk(target);
      on_disk && seen_.changed_since_seen(target.native(), seen_as, *on_disk)) {
    throw ChangedOnDisk(target.string() + " was changed by another program since it was last read or written");
  }
  write_keeping(path, std::move(contents), std::move(keep_as));
}

void FilesService::write_edit(std::string_view path, std::string edit, std::string keep_as) const {
  const auto target = scope_.check(parse_path_argument(path));
  const DocumentEdit parsed(std::make_shared<const std::string>(std::move(edit)));
  const ByteSpans bytes = parsed.applied_to(kept_.base(target.native(), parsed.base(), parsed.base_length(),
                                                       identity_of(target), [&] { return open_for_reading(target); }));
  write_spans(path, target, bytes, keep_as);
  kept_.keep(target.native(), std::move(keep_as), bytes, identity_of(target));
}

void FilesService::read_edit_base_ahead(std::string_view path) const noexcept {
  try {
    const auto target = scope_.check(parse_path_argument(path));
    if (FileDescriptor file = open_for_reading(target); file.valid())
      kept_.read_again_ahead(target.native(), std::move(file));
  } catch (...) {
    // The edit reads its base itself, or meets the refusal.
  }
}

bool FilesService::exists(std::string_view path) const {
  const auto target = scope_.check(parse_path_argument(path));
  if (open_link_free(target, O_PATH).valid()) return true;
  if (errno == ELOOP) throw forbidden_path(path);
  return false;
}

void FilesService::remove(std::string_view path) const {
  const auto entry = entry_to_remove(parse_path_argument(path));
  const FileDescriptor directory = open_link_free(entry.parent_path(), O_PATH | O_DIRECTORY);
  if (!directory.valid()) throw_failure("cannot remove", entry, path, errno);
  const auto name = entry.filename();
  if (unlinkat(directory.get(), name.c_str(), 0) == 0) return;
  if (errno == EISDIR && unlinkat(directory.get(), name.c_str(), AT_REMOVEDIR) == 0) return;
  throw_failure("cannot remove", entry, path, errno);
}

void FilesService::make_directory(std::string_view path, bool recursive) const {
  const auto target = scope_.check(parse_path_argument(path));
  const int error_number = make_directory_link_free(target, recursive, in_data_directory(target) ? 0700 : 0777);
  if (error_number != 0) throw_failure("cannot create directory", target, path, error_number);
}

}  // namespace fabulanos
