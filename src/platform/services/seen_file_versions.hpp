#pragma once

#include <deque>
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

// The versions (see FileIdentity) in which this host read each document or wrote each file, each under the id the
// page gave that read or write, so that a write over a document can tell that another program changed it since the
// version the page's document goes on from: a synced folder, a second editor. Another document's read of the same
// file (one that then failed to open, say) is no version of this document's.
//
// Threads: safe from any thread.
class SeenFileVersions {
 public:
  // `id`: the page's name for the read or write; empty for a write it did not name.
  void seen(const std::string& target, const std::string& id, const FileIdentity& version);
  void forget(const std::string& target);
  // Whether `target`, which is now `on_disk`, is another version than the one seen as `id`, or than the last one
  // seen when none was seen as `id` (an empty `id` names none); false when none was seen at all.
  bool changed_since_seen(const std::string& target, std::string_view id, const FileIdentity& on_disk) const;

 private:
  struct Seen {
    std::string id;
    FileIdentity version;
  };

  mutable std::mutex lock_;
  // For each file read as a document or written, its last few versions, the last seen last: a handful a session.
  std::map<std::string, std::deque<Seen>, std::less<>> seen_;
};

}  // namespace fabulanos
