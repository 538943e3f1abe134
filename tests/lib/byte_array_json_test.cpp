#include "lib/byte_array_json.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fabulanos {
namespace {

// The whole text as a reader taking `chunk` bytes at a time receives it.
std::string read_in_chunks(std::vector<std::uint8_t> bytes, std::size_t chunk) {
  ByteArrayJson json(std::move(bytes));
  std::string text;
  std::string buffer(chunk, '\0');
  while (const std::size_t written = json.write_next(buffer.data(), chunk)) text.append(buffer, 0, written);
  EXPECT_EQ(text.size(), json.size());
  EXPECT_EQ(json.write_next(buffer.data(), chunk), 0u) << "the end stays the end";
  return text;
}

TEST(ByteArrayJson, WritesDecimalNumbersInOrder) {
  EXPECT_EQ(read_in_chunks({37, 80, 68}, 64), "[37,80,68]");
  EXPECT_EQ(read_in_chunks({}, 64), "[]");
  EXPECT_EQ(read_in_chunks({0}, 64), "[0]");
}

// Every chunk size splits numbers differently: one byte, less than a number, the web view's 8 KB.
TEST(ByteArrayJson, AnyChunkSizeGivesTheSameText) {
  std::vector<std::uint8_t> all_values;
  for (int round = 0; round < 40; ++round) {
    for (int value = 255; value >= 0; --value) all_values.push_back(static_cast<std::uint8_t>(value ^ round));
  }
  const std::string whole = read_in_chunks(all_values, 1 << 20);
  EXPECT_EQ(nlohmann::json::parse(whole).get<std::vector<std::uint8_t>>(), all_values);
  for (const std::size_t chunk : {1, 2, 3, 4, 5, 7, 8192}) EXPECT_EQ(read_in_chunks(all_values, chunk), whole) << chunk;
}

}  // namespace
}  // namespace fabulanos
