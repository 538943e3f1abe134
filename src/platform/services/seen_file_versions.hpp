#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/services/kept_bases.hpp"
#include "platform/services/service_error.hpp"

namespace fabulanos {

// The text of every refusal to write over a file another program changed: the page then asks the writer.
inline constexpr std::string_view changed_on_disk_prefix = "changed on disk: ";

class ChangedOnDisk : public ServiceError {
 public:
  explicit ChangedOnDisk(const std::string& why) : ServiceError(std::string(changed_on_disk_prefix) + why) {}
};

// The version (see FileIdentity) in which this host last read each document or wrote each file, so that a write
// over a document can tell that another program changed it since: a synced folder, a second editor.
//
// Threads: safe from any thread.
class SeenFileVersions {
 public:
  void seen(const std::string& target, const FileIdentity& version);
  void forget(const std::string& target);
  // Whether `target`, which is now `on_disk`, is another version than the one last seen; false when none was.
  bool changed_since_seen(const std::string& target, const FileIdentity& on_disk) const;

 private:
  mutable std::mutex lock_;
  // One entry for each file read as a document or written: a handful a session.
  std::map<std::string, FileIdentity, std::less<>> seen_;
};

}  // namespace fabulanos
