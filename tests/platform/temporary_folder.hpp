/*
 * Gives a test a private directory for as long as one object lives, with helpers that write a file
 * into it and read one back whole.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fabulanos::testing {

// A fresh folder, removed again when the test ends.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fabulanos-platform-XXXXXX").string();
    // mkdtemp replaces the six X characters in place and returns the same buffer, so the pattern
    // must be a writable string.
    path = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() { std::filesystem::remove_all(path); }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  std::filesystem::path write(const std::string& name, const std::string& contents) const {
    auto file = path / name;
    std::ofstream(file, std::ios::binary) << contents;
    return file;
  }
  static std::string contents(const std::filesystem::path& file) {
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
  }

  std::filesystem::path path;
};

}  // namespace fabulanos::testing
