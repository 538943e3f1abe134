#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fabulanos {

// One JSON key-value file: a JSON object held in memory, written whole on save().
//
// Threads: every member is safe from any thread; save() blocks on disk I/O.
class KeyValueStore {
 public:
  // Reads the file, an answer of FileScope::check (absolute, free of links), which is opened
  // without following any link; a missing file is an empty store. Throws ServiceError when the
  // file exists but cannot be read or is not a JSON object, so that a later save never
  // overwrites it, and AccessError when a link has appeared on its path.
  explicit KeyValueStore(std::filesystem::path file);

  std::optional<nlohmann::ordered_json> get(std::string_view key) const;
  void set(const std::string& key, nlohmann::ordered_json value);
  // Whether the key was there.
  bool erase(std::string_view key);
  // Replaces the file atomically, creating its directory when needed.
  void save() const;

 private:
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  nlohmann::ordered_json values_;
};

// keyValueStore: one shared store per file within the process, so that every handle of the page
// on "preferences.json" sees and saves the same map, also when two names lead to one file through
// a link. Paths are relative to the application data directory.
class KeyValueStoreService {
 public:
  // Answers the resolved file (absolute, free of links) a store may be kept at, or throws when
  // the page may not touch it.
  using PathCheck = std::function<std::filesystem::path(const std::filesystem::path&)>;

  // `check` sees the store file at every call; the file service's scope belongs here, so that a
  // store cannot overwrite files the page is denied (the web view's storage, the grants). Without
  // one, store files are only resolved.
  explicit KeyValueStoreService(std::filesystem::path data_directory, PathCheck check = {});

  // The store of the file `path` leads to now, loaded on first use and reused afterwards. Throws
  // ServiceError for an absolute path or one with a ".." component: stores live inside the data
  // directory only.
  std::shared_ptr<KeyValueStore> store(std::string_view path);

 private:
  std::filesystem::path data_directory_;
  PathCheck check_;
  std::mutex mutex_;
  std::map<std::filesystem::path, std::shared_ptr<KeyValueStore>> stores_;
};

}  // namespace fabulanos
