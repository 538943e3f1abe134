#pragma once

#include <filesystem>
#include <string_view>

namespace fabulanos {

// Replaces `target` with `contents` so that a crash or a full disk never leaves a truncated
// file: the bytes go to a temporary file beside the target, are flushed to disk, renamed over
// the target, and the directory is flushed. On failure the old file is untouched and
// ServiceError carries the system's text. Blocks on disk I/O: never call it on the UI thread.
void write_file_atomically(const std::filesystem::path& target, std::string_view contents);

}  // namespace fabulanos
