#pragma once

#include <string_view>

namespace fabulanos {

// Exit status of a start-up that cannot go on.
inline constexpr int start_up_failure_status = 101;

// Writes `message` as one line to standard error and ends the process with status 101. Start-up
// failures are never shown in a window.
[[noreturn]] void fail_start_up(std::string_view message);

}  // namespace fabulanos
