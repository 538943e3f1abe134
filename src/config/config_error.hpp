#pragma once

#include <stdexcept>

namespace fabulanos {

// Raised when the compiled-in configuration or the environment it is resolved against is unusable.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace fabulanos
