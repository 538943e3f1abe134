#pragma once

#include <filesystem>
#include <string_view>

namespace fabulanos {

// Replaces `target` with `contents` so that a crash, a kill or a full disk leaves either the old
// file or the new one, whole, and no stray copy beside it. `target` is an answer of
// FileScope::check (absolute, free of links): its directory is opened without following any link.
//
// The bytes go to an unnamed file in that directory (O_TMPFILE), are flushed to disk, given the
// name ".<name>.fabulanos-save" and renamed over the target; then the directory is flushed. Only
// a kill between the naming and the rename can leave that file, and the next save of the same
// target removes it first (so does the fallback for file systems without unnamed files, which
// writes under that name from the start). An existing target keeps its permission bits; a new
// one gets 0666 less the umask. Saves of one target within the process run one at a time.
//
// On failure the old file is untouched. Throws AccessError "forbidden path: <target>" when a
// link has appeared on the way, ServiceError with the system's text otherwise. Blocks on disk
// I/O: never call it on the UI thread.
void write_file_atomically(const std::filesystem::path& target, std::string_view contents);

}  // namespace fabulanos
