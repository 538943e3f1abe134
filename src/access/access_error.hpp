#pragma once

#include <stdexcept>
#include <string>

namespace fabulanos {

// Every refusal of this module. what() is the exact text the page receives as the rejection of
// its host call; callers pass it on unchanged.
class AccessError : public std::runtime_error {
 public:
  explicit AccessError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace fabulanos
