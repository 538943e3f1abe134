#include "lib/byte_array_json.hpp"

#include <array>
#include <string_view>

namespace fabulanos {
namespace {

struct DecimalByte {
  std::array<char, 3> digits;
  std::uint8_t length;
};

constexpr std::array<DecimalByte, 256> decimal_bytes = [] {
  std::array<DecimalByte, 256> table{};
  for (int value = 0; value < 256; ++value) {
    auto& entry = table[value];
    if (value >= 100) {
      entry = {{char('0' + value / 100), char('0' + value / 10 % 10), char('0' + value % 10)}, 3};
    } else if (value >= 10) {
      entry = {{char('0' + value / 10), char('0' + value % 10), 0}, 2};
    } else {
      entry = {{char('0' + value), 0, 0}, 1};
    }
  }
  return table;
}();

}  // namespace

std::string byte_array_json(std::span<const std::uint8_t> bytes) {
  std::string json;
  json.resize(2 + bytes.size() * 4);
  char* out = json.data();
  *out++ = '[';
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    if (index != 0) *out++ = ',';
    const auto& decimal = decimal_bytes[bytes[index]];
    for (std::uint8_t digit = 0; digit < decimal.length; ++digit) *out++ = decimal.digits[digit];
  }
  *out++ = ']';
  json.resize(static_cast<std::size_t>(out - json.data()));
  return json;
}

}  // namespace fabulanos
