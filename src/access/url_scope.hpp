#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fabulanos {

// The URL scope of linkService.openUrl: patterns in which "*" matches any run of characters.
// Immutable after construction; check() is safe from any thread.
class UrlScope {
 public:
  explicit UrlScope(std::vector<std::string> allowed);

  // Throws AccessError "Not allowed to open url <url>" unless some pattern matches the whole URL.
  void check(std::string_view url) const;

 private:
  std::vector<std::string> allowed_;
};

}  // namespace fabulanos
