#include "platform/webview/process_arguments.hpp"

#include <fstream>
#include <iterator>

namespace fabulanos {

std::vector<std::string> process_arguments() {
  std::ifstream input("/proc/self/cmdline", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
  std::vector<std::string> arguments;
  std::size_t start = 0;
  // Each argument ends with a NUL byte, the last one included.
  for (std::size_t end = text.find('\0'); end != std::string::npos; end = text.find('\0', start)) {
    arguments.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

}  // namespace fabulanos
