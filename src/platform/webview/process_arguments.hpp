#pragma once

#include <string>
#include <vector>

namespace fabulanos {

// The process's own arguments in order, the program name first, read from /proc/self/cmdline.
// Empty when they cannot be read.
std::vector<std::string> process_arguments();

}  // namespace fabulanos
