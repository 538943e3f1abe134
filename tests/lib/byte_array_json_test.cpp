#include "lib/byte_array_json.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

namespace fabulanos {
namespace {

TEST(ByteArrayJson, WritesDecimalNumbersInOrder) {
  const std::vector<std::uint8_t> pdf_start{37, 80, 68};
  EXPECT_EQ(byte_array_json(pdf_start), "[37,80,68]");
  EXPECT_EQ(byte_array_json({}), "[]");
}

TEST(ByteArrayJson, EveryByteValueReadsBack) {
  std::vector<std::uint8_t> all_values;
  for (int value = 255; value >= 0; --value) all_values.push_back(static_cast<std::uint8_t>(value));
  const auto parsed = nlohmann::json::parse(byte_array_json(all_values));
  EXPECT_EQ(parsed.get<std::vector<std::uint8_t>>(), all_values);
}

}  // namespace
}  // namespace fabulanos
