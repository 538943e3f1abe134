#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace fabulanos {

// The first parts of file writes too long to cross in one request, held until the request that carries
// the last part: only then is the file written, so a write cut short leaves the file as it was. Each
// part names the offset it starts at, and one that does not follow what is held is refused (a part
// lost or repeated), the held parts dropped. One write per target is held; a part at offset 0 starts
// it afresh, dropping what an earlier, unfinished one left. Safe from any thread.
class PendingWrites {
 public:
  // Throws ServiceError when `offset` does not follow the parts held for `target`.
  void append(const std::string& target, std::size_t offset, std::string_view part);
  // The parts held for `target` followed by `last`, which starts at `offset`; nothing stays held.
  // Throws as append does.
  std::string finish(const std::string& target, std::size_t offset, std::string_view last);

 private:
  std::string& held_before(const std::string& target, std::size_t offset);

  std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> held_;
};

}  // namespace fabulanos
