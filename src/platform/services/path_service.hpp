#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fabulanos {

// pathService: the application data directory and joining of path parts. Quick and pure: the
// UI thread answers it.
class PathService {
 public:
  explicit PathService(std::filesystem::path data_directory) : data_directory_(std::move(data_directory)) {}

  const std::filesystem::path& app_data_directory() const { return data_directory_; }

  // Joins the parts with one separator between them, as written: nothing is normalised or
  // resolved, so a ".." part survives and the file service still refuses it.
  static std::string join(const std::vector<std::string>& parts);

 private:
  std::filesystem::path data_directory_;
};

}  // namespace fabulanos
