#pragma once

#include <filesystem>
#include <mutex>
#include <optional>

#include "access/file_scope.hpp"

namespace fabulanos {

// Name of the grants file in the data directory; the page can neither read nor write it.
inline constexpr const char* persisted_grants_file_name = ".persisted-scope";

// Reads a grants file. Returns nothing when it is missing, unreadable or malformed.
std::optional<GrantSet> read_persisted_grants(const std::filesystem::path& file);

// Replaces the grants file atomically (a reader sees the old or the new file, never a part),
// creating the directory when needed. Throws AccessError on failure.
void write_persisted_grants(const std::filesystem::path& file, const GrantSet& grants);

// persistedGrantsService: keeps the file scope's run-time grants across runs.
//
// Construct it once at start-up, before the page can make its first call: the constructor
// restores the saved grants (an unreadable file leaves the compiled scope alone) and from then on
// saves the whole set after every change, on the thread that granted (one small file, flushed to
// disk). A failed save never fails the grant. `scope` must outlive the service.
class PersistedGrantsService {
 public:
  PersistedGrantsService(FileScope& scope, const std::filesystem::path& data_directory);
  ~PersistedGrantsService();

  PersistedGrantsService(const PersistedGrantsService&) = delete;
  PersistedGrantsService& operator=(const PersistedGrantsService&) = delete;

 private:
  void save() noexcept;

  RuntimeGrants& grants_;
  std::filesystem::path file_;
  std::mutex save_mutex_;
};

}  // namespace fabulanos
