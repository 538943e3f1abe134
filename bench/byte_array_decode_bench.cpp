// Decoding speed of a byte payload: 10 MB of bytes sent as JSON numbers, from the request text to
// the decoded bytes. Run by hand on a Release build; not a test.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "command_args/decode_command_argument.hpp"

int main() {
  constexpr std::size_t byte_count = 10 * 1000 * 1000;
  std::mt19937 random(42);
  std::string request = R"({"coverPng":[)";
  request.reserve(byte_count * 4 + 64);
  for (std::size_t i = 0; i < byte_count; ++i) {
    if (i != 0) {
      request += ',';
    }
    request += std::to_string(random() % 256);
  }
  request += "]}";

  std::vector<double> milliseconds;
  for (int run = 0; run < 7; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const auto args = fabulanos::CommandArgs::from_json(request);
    const auto bytes =
        fabulanos::decode_command_argument<std::optional<std::vector<std::uint8_t>>>(args, "coverPng", "export_epub");
    const auto stop = std::chrono::steady_clock::now();
    if (!bytes || bytes->size() != byte_count) {
      std::fprintf(stderr, "decoded the wrong number of bytes\n");
      return 1;
    }
    milliseconds.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }
  std::sort(milliseconds.begin(), milliseconds.end());
  std::printf("10 MB of bytes as JSON numbers (%.1f MB of JSON): median %.1f ms, best %.1f ms\n",
              static_cast<double>(request.size()) / 1e6, milliseconds[milliseconds.size() / 2], milliseconds[0]);
}
