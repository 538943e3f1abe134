#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace fabulanos {

// A new program written beside the installed one at `target`, to replace it in one step. The file
// is named ".<name>.update-XXXXXX" and locked while this object lives, so that a later start can
// tell a file left by a killed install from one still being written (remove_stale_replacements).
// The running process keeps its old image. Unless install() succeeded, destroying the object
// removes the file and the target stays untouched.
//
// Threads: one at a time; it blocks on disk I/O.
class ExecutableReplacement {
 public:
  // Throws ServiceError when the target does not exist or no file can be made beside it.
  explicit ExecutableReplacement(const std::filesystem::path& target);
  ~ExecutableReplacement();
  ExecutableReplacement(const ExecutableReplacement&) = delete;
  ExecutableReplacement& operator=(const ExecutableReplacement&) = delete;

  // Appends to the new file. Throws ServiceError.
  void write(std::string_view piece);

  // The bytes written, mapped from the file rather than held in memory; valid while this object
  // lives. Write nothing more after this. Throws ServiceError.
  std::string_view written();

  // Gives the new file the target's permission bits, flushes it, renames it over the target and
  // flushes the directory. Throws ServiceError, leaving the target untouched.
  void install();

 private:
  std::filesystem::path target_;
  std::filesystem::path directory_;
  struct stat installed_ {};
  std::string path_;
  int descriptor_ = -1;
  std::size_t size_ = 0;
  void* mapping_ = nullptr;
  bool renamed_ = false;
};

// Removes what killed installs left beside `target`: files named as above that no install holds.
// Anything it cannot open, lock or remove stays.
void remove_stale_replacements(const std::filesystem::path& target) noexcept;

}  // namespace fabulanos
