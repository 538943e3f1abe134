#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/kept_bases.hpp"
#include "platform/services/read_ahead.hpp"
#include "platform/services/recovery_copies.hpp"
#include "platform/services/seen_file_versions.hpp"

namespace fabulanos {

class FileScope;

// fileService: file access for the page, every path checked against the file scope first
// (traversal and forbidden paths are refused before anything is touched).
//
// Threads: every member is safe from any thread. The ones that read or write file contents
// block on disk I/O and belong on a worker; exists() is quick.
// Failures throw AccessError (refused path) or ServiceError (the system's own text).
class FilesService {
 public:
  // `data_directory`: the application data directory, where a save in place first keeps the new
  // text (see write). What is written or made in it holds a writer's unsaved text: files get mode
  // 0600 and folders 0700, whatever the umask allows.
  FilesService(const FileScope& scope, const std::filesystem::path& data_directory);

  // Regular files only: a FIFO or a device is refused at once (see read_file_contents).
  // UTF-8 text; a leading byte-order mark is skipped and invalid sequences become U+FFFD.
  std::string read_text(std::string_view path) const;
  // read_text, where a text that is the file's bytes as they are (no byte-order mark, valid UTF-8) is kept under
  // `keep_as` as if this read had written it, for the file's next write to edit (see write_edit): by a fingerprint
  // alone, the bytes read again from the file by that write, which edits them only if they are still the same. The
  // version of the file read is the one a write_keeping_if_unchanged expects, seen as `keep_as`.
  std::shared_ptr<const std::string> read_text_keeping(std::string_view path, std::string keep_as) const;
  // Starts reading `path`'s bytes on a thread of its own, for the first read of its text that finds the file
  // unchanged (see ReadAhead). A path the scope refuses is left alone. Never throws.
  void read_text_ahead(std::string_view path) noexcept;
  std::string read_bytes(std::string_view path) const;
  // Text and bytes alike; the old file survives any failure, but for a save in place, which keeps
  // the new text first (see write_file_atomically) in the store of recovery copies of the data
  // directory, as the file's with every link resolved, so that the copy is the file's however it is
  // reached (see RecoveryCopies). Forgets what was kept of the file's last write (see
  // write_keeping). The version of the file the write leaves, whole or not, is the one a
  // write_keeping_if_unchanged expects; a write that keeps its bytes leaves it seen as its
  // `keep_as`.
  void write(std::string_view path, std::string_view contents) const;
  // A write whose bytes are then kept under `keep_as`, for the next write of the file to edit (see
  // write_edit).
  void write_keeping(std::string_view path, std::string contents, std::string keep_as) const;
  // write_keeping over a document, unless another program changed the file since the version `seen_as` names,
  // the read (read_text_keeping) or write this host made of it under that id: then throws ChangedOnDisk, the file
  // untouched. Without such a version (an empty `seen_as`, or one this host does not know), since this host last
  // read it as a document or wrote it. What changes the version is the device, inode, size or modification time.
  // A file that is gone is written anew.
  void write_keeping_if_unchanged(std::string_view path, std::string contents, std::string keep_as,
                                  std::string_view seen_as = {}) const;
  // Writes, as write does, the file that `edit` (see DocumentEdit) makes of the bytes kept of its last write, and
  // keeps those under `keep_as`. Throws EditRefused, the file untouched, when those are not the edit's base.
  void write_edit(std::string_view path, std::string edit, std::string keep_as) const;
  // Starts reading again the bytes a read kept of `path` for its first write_edit, which then takes them if every
  // piece still matched; for a save about to send its edit. Nothing for bytes kept of a write, or a path the scope
  // refuses. Never throws.
  void read_edit_base_ahead(std::string_view path) const noexcept;
  // The path of the record holding the whole text a save in place of the file at `path` was writing when it
  // stopped (see write); nothing when no such save is left. A copy an earlier version kept is moved into
  // the store first (see RecoveryCopies::interrupted_save_of).
  std::optional<std::string> interrupted_save_copy(std::string_view path) const;
  // The names of the regular files in the folder, sorted; none when there is no folder.
  std::vector<std::string> list_files(std::string_view path) const;
  bool exists(std::string_view path) const;
  // A link is removed itself when the scope admits it; one that only leads to an admitted file
  // (a document opened through it) removes that file.
  void remove(std::string_view path) const;
  void make_directory(std::string_view path, bool recursive) const;

 private:
  std::filesystem::path entry_to_remove(const std::filesystem::path& path) const;
  bool in_data_directory(const std::filesystem::path& target) const;
  mode_t permission_mask_for(const std::filesystem::path& target) const;
  // The file's bytes, read ahead when they were and the file is unchanged since.
  std::string read_contents(const std::filesystem::path& file, const FileDescriptor& descriptor) const;

  // `written_as`: the id the write's version is seen as (see SeenFileVersions).
  void write_spans(std::string_view path, const std::filesystem::path& target, const ByteSpans& contents,
                   const std::string& written_as) const;

  const FileScope& scope_;
  mutable ReadAhead read_ahead_;
  mutable KeptBases kept_;
  mutable SeenFileVersions seen_;
  // Free of links, as the writes open them; nothing when the data directory's path loops.
  std::optional<std::filesystem::path> data_directory_;
  RecoveryCopies recovery_copies_;
};

}  // namespace fabulanos
