#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/services/atomic_file_write.hpp"

namespace fabulanos {

// The host's part of the store of copies of a writer's unfinished work: the copy a save in place keeps of the
// whole new text before it touches the document, and finding that copy again. Every other copy is the page's
// to write and read (ui/features/document-file/recoveryCopyStore.ts); both keep to one record and one name:
//   folder  "recovery-copies" in the application data directory, 0700; every copy 0600;
//   record  one line of JSON {"universeId","document","reason","when"}, a line break, then the copy's text as is;
//   name    "<hex SHA-256 of the subject>-<first 16 hex digits of the SHA-256 of the text>.copy", the subject being
//           the copy's document identity (its file's path with every link resolved) or, without one, its
//           universe id.
// Written whole (see write_file_atomically) before anything it protects is touched.
//
// Copies from before this store, "in-place-saves/<hex SHA-256 of a path>" holding the bare text, are moved
// into it when their document is looked for, and removed with the document's next successful save.
//
// Threads: safe from any thread. Blocks on disk I/O.
class RecoveryCopies {
 public:
  // Both folders free of links (see FileScope::resolve); nothing when their path loops.
  RecoveryCopies(std::optional<std::filesystem::path> folder, std::optional<std::filesystem::path> earlier_folder);

  // The copy a save in place of `target` (an answer of FileScope::check) keeps; `spelled`: the path as the page
  // gave it, which copies were once named by.
  class DocumentCopy final : public InPlaceCopy {
   public:
    DocumentCopy(const RecoveryCopies& copies, std::filesystem::path target, std::string spelled);
    // Written whole with its record's first line; then the document's copies of earlier saves go. Answers its path.
    std::string keep(std::span<const std::string_view> contents) const override;
    void discard() const override;

   private:
    const RecoveryCopies& copies_;
    std::filesystem::path target_;
    std::string spelled_;
  };

  DocumentCopy copy_of(const std::filesystem::path& target, std::string_view spelled) const;

  // The copy of the last save in place of `target` that did not finish, an earlier one moved into the store
  // first; nothing when there is none. Throws ServiceError when an earlier copy cannot be moved.
  std::optional<std::filesystem::path> interrupted_save_of(const std::filesystem::path& target,
                                                           std::string_view spelled) const;

 private:
  // Writes the record of the text a save in place of `target` keeps, `during_save` under the save's lock; answers
  // its file.
  std::filesystem::path write_record(const std::filesystem::path& target, std::span<const std::string_view> contents,
                                     bool during_save) const;
  std::optional<std::filesystem::path> latest_copy_of(const std::filesystem::path& target) const;

  std::optional<std::filesystem::path> folder_;
  std::optional<std::filesystem::path> earlier_folder_;
};

// The name of a copy under the store's naming rule (see RecoveryCopies).
std::string recovery_copy_name(std::string_view subject, std::span<const std::string_view> text);

// The first line of a copy's record, line break included.
std::string recovery_record_start(const std::optional<std::string>& universe_id, std::string_view document,
                                  std::string_view reason);

// The `id` of the `universe` object of a document text; nothing when the text holds none before it stops parsing.
std::optional<std::string> universe_id_in(std::string_view text);

}  // namespace fabulanos
