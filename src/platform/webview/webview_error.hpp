#pragma once

#include <stdexcept>

namespace fabulanos {

// The window system or the web view cannot be set up.
class WebViewError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace fabulanos
