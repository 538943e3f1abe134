#pragma once

#include <sys/types.h>

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace fabulanos {

// Where a save in place keeps the whole new text before it touches the document (see write_file_atomically).
class InPlaceCopy {
 public:
  InPlaceCopy() = default;
  InPlaceCopy(const InPlaceCopy&) = delete;
  InPlaceCopy& operator=(const InPlaceCopy&) = delete;
  virtual ~InPlaceCopy() = default;
  // Keeps the text whole and flushed to disk, or throws. Answers where it is kept.
  virtual std::string keep(std::span<const std::string_view> contents) const = 0;
  // The document holds the newest text: what saves of it kept before goes.
  virtual void discard() const = 0;
};

// Replaces `target` with `contents` so that a crash, a kill or a full disk leaves either the old
// file or the new one, whole, and no stray copy beside it. `target` is an answer of
// FileScope::check (absolute, free of links): its directory is opened without following any link.
//
// The bytes go to an unnamed file in that directory (O_TMPFILE), are flushed to disk, given the
// target's save name (save_name_for) and renamed over the target; then the directory is flushed.
// Only a kill between the naming and the rename can leave that file, and the next save of the
// same target removes it first, when it is a file of ours; a file of another user under that
// name stays, and the save takes a random name beside it (so does the fallback for file systems
// without unnamed files, which writes under the save name from the start). An existing target
// keeps its permission bits and, where we are a member of it, its group, both given to the copy
// before its first byte (where we are not, the copy has our group and none of the group's
// permission bits); a new one gets 0666 less the umask. Saves of one target within the process run
// one at a time.
//
// A document we may not write is refused, as writing it in place would be. Where the folder
// refuses new names (no write permission, or another user's document in a folder with the
// sticky bit) but the document may be written, it is written in place instead, and only with
// `in_place_copy`, which first keeps the whole new text. Then the document is written from its
// start, its length set at the end and flushed, and the copy removed. A kill at any moment leaves the old text, the new one or
// the copy; a failure says in its text which the document holds: "the document on disk is
// unchanged" (also when no copy could be kept) or "may be incomplete", followed by ", and the new
// text is kept in <where in_place_copy kept it>" once the copy exists. Without `in_place_copy` such a
// save is refused with the folder's own error. Any successful save discards what `in_place_copy`
// kept of earlier ones, which hold older text than the document then.
//
// `permission_mask` takes bits away from the mode the file gets, new or replacing one: S_IRWXU keeps it
// readable by us alone.
//
// On failure the old file is untouched, but for that one case. Throws AccessError "forbidden
// path: <target>" when a link has appeared on the way, ServiceError with the system's text
// otherwise. Blocks on disk I/O: never call it on the UI thread.
void write_file_atomically(const std::filesystem::path& target, std::string_view contents,
                           const InPlaceCopy* in_place_copy = nullptr, mode_t permission_mask = 07777);
// The same, for contents given as pieces written one after another.
void write_file_atomically(const std::filesystem::path& target, std::span<const std::string_view> contents,
                           const InPlaceCopy* in_place_copy = nullptr, mode_t permission_mask = 07777);

// write_file_atomically without a copy, for a file a save writes while it runs (the copy it keeps,
// see InPlaceCopy): under the save's own lock, which keeps two saves of its document from writing
// it at once, and none of its own, which another save could hold while it waits for the first.
void write_file_during_save(const std::filesystem::path& target, std::span<const std::string_view> contents,
                            mode_t permission_mask);

// The name a save of a document called `document_name` is written under before it takes the
// document's place: short whatever the document's name, a hidden name made of a hash of it.
std::string save_name_for(std::string_view document_name);

}  // namespace fabulanos
