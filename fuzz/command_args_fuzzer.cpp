// Parses a request and decodes its `value` as each kind of argument the commands take.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "command_args/decode_command_argument.hpp"
#include "request_text.hpp"

namespace fabulanos {
namespace {

template <typename T>
void try_decode(const CommandArgs& args) {
  try {
    decode_command_argument<T>(args, "value", "build_zip");
  } catch (const std::exception&) {
  }
}

}  // namespace
}  // namespace fabulanos

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fabulanos;
  const CommandArgs args = CommandArgs::from_json(request_text(data, size));
  try_decode<std::string>(args);
  try_decode<std::optional<std::string>>(args);
  try_decode<std::vector<std::uint8_t>>(args);
  try_decode<std::vector<std::vector<std::uint8_t>>>(args);
  try_decode<std::vector<double>>(args);
  try_decode<float>(args);
  try_decode<bool>(args);
  return 0;
}
