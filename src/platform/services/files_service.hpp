#pragma once

#include <filesystem>
#include <string>
#include <string_view>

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
  explicit FilesService(const FileScope& scope) : scope_(scope) {}

  // Regular files only: a FIFO or a device is refused at once (see read_file_contents).
  // UTF-8 text; a leading byte-order mark is skipped and invalid sequences become U+FFFD.
  std::string read_text(std::string_view path) const;
  std::string read_bytes(std::string_view path) const;
  // Text and bytes alike; the old file survives any failure (see write_file_atomically).
  void write(std::string_view path, std::string_view contents) const;
  bool exists(std::string_view path) const;
  // A link is removed itself when the scope admits it; one that only leads to an admitted file
  // (a document opened through it) removes that file.
  void remove(std::string_view path) const;
  void make_directory(std::string_view path, bool recursive) const;

 private:
  std::filesystem::path entry_to_remove(const std::filesystem::path& path) const;

  const FileScope& scope_;
};

}  // namespace fabulanos
