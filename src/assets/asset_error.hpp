#pragma once

#include <stdexcept>

namespace fabulanos {

// A request of the application's scheme that cannot be answered with an asset.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace fabulanos
