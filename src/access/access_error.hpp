#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace fabulanos {

// Every refusal of this module. what() is the exact text the page receives as the rejection of
// its host call; callers pass it on unchanged.
class AccessError : public std::runtime_error {
 public:
  explicit AccessError(const std::string& message) : std::runtime_error(message) {}
};

// The refusal of a path outside the file scope.
inline AccessError forbidden_path(std::string_view path) { return AccessError("forbidden path: " + std::string(path)); }

}  // namespace fabulanos
