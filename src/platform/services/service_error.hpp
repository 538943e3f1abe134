#pragma once

#include <stdexcept>
#include <string>

namespace fabulanos {

// A host-service operation that failed. what() is the text the page's call rejects with.
class ServiceError : public std::runtime_error {
 public:
  explicit ServiceError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace fabulanos
