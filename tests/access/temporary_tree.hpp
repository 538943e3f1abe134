/*
 * Gives each test its own directory tree on disk, made in the constructor and deleted in the
 * destructor, so tests share no files. Only the data directory is created up front; the config,
 * cache and log entries are just paths.
 */
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/application_directories.hpp"

namespace fabulanos::testing {

// A fresh home directory with the application's five directories laid out as on Linux, removed
// again when the test ends.
class TemporaryTree {
 public:
  TemporaryTree() {
    // mkdtemp() overwrites the six X characters in place, so the pattern has to be a writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "fabulanos-access-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    home = root_ / "home";
    directories.config = home / ".config/dev.tovk.fabulanos";
    directories.data = home / ".local/share/dev.tovk.fabulanos";
    directories.local_data = directories.data;
    directories.cache = home / ".cache/dev.tovk.fabulanos";
    directories.log = directories.data / "logs";
    std::filesystem::create_directories(directories.data);
  }
  ~TemporaryTree() { std::filesystem::remove_all(root_); }
  // A copy would delete the tree while the original still uses it.
  TemporaryTree(const TemporaryTree&) = delete;
  TemporaryTree& operator=(const TemporaryTree&) = delete;

  void write(const std::filesystem::path& file) const {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
  }

  std::filesystem::path home;
  ApplicationDirectories directories;

 private:
  std::filesystem::path root_;
};

}  // namespace fabulanos::testing
