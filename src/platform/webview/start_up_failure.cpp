#include "platform/webview/start_up_failure.hpp"

#include <cstdio>
#include <cstdlib>

namespace fabulanos {

void fail_start_up(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  // No static destructors: the window system's threads may still be running.
  std::_Exit(start_up_failure_status);
}

}  // namespace fabulanos
