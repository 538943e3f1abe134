#pragma once

#include <filesystem>
#include <string_view>

namespace fabulanos {

// Replaces the file at `target` (the installed executable) with `contents` in one step: the bytes
// go to a new file in the same directory with the target's permission bits, are flushed to disk
// and renamed over the target, and the directory is flushed. A running process keeps its old
// image. On any failure the target is untouched, the new file is gone and ServiceError says why.
// Blocks on disk I/O.
void replace_executable(const std::filesystem::path& target, std::string_view contents);

}  // namespace fabulanos
