/*
 * Checks how a body sent in several parts is described by header values and put together again.
 * Each header names an upload, the part's index, the number of parts and the total length. Parts
 * then go to one collector, which gathers bytes per upload and hands out the whole body with the
 * last part. They must come in order from index 0, and a refused part costs its upload what was
 * gathered.
 */
#include "platform/bridge/body_parts.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace fabulanos {
namespace {

struct HeaderCase {
  const char* value;
  bool valid;
};

// One space stands between fields and numbers are plain decimal, so a sign, a hex prefix or a
// doubled space fails. The index counts from 0: 2 of 3 is the last part. A total length of 0 is
// valid.
const HeaderCase header_cases[] = {
    {"a1-B2 0 3 10", true},
    {"u 2 3 0", true},
    {"u 3 3 10", false},  // index past the last part
    {"u 0 0 10", false},  // no parts
    {"u 0 70000 10", false},
    {"u 0 3", false},
    {"u 0 3 10 x", false},
    {"u -1 3 10", false},
    {"u 0x1 3 10", false},
    {"u  0 3 10", false},
    {"a/b 0 3 10", false},
    {" 0 3 10", false},
    {"0123456789012345678901234567890123456789012345678901234567890123456789 0 2 4", false},
};

TEST(BodyPartFromHeader, ReadsIdIndexCountAndLength) {
  for (const auto& row : header_cases) EXPECT_EQ(body_part_from_header(row.value).has_value(), row.valid) << row.value;
  const auto part = body_part_from_header("up-7 1 4 4000000");
  ASSERT_TRUE(part);
  EXPECT_EQ(part->upload, "up-7");
  EXPECT_EQ(part->index, 1u);
  EXPECT_EQ(part->count, 4u);
  EXPECT_EQ(part->total_length, 4000000u);
}

BodyPart part(const char* upload, std::size_t index, std::size_t count, std::size_t total) {
  return {upload, index, count, total};
}

TEST(BodyParts, GivesTheWholeBodyWithItsLastPart) {
  BodyParts parts;
  EXPECT_FALSE(parts.add(part("a", 0, 3, 9), "abc").whole);
  // Another upload in between keeps to itself.
  EXPECT_FALSE(parts.add(part("b", 0, 2, 2), "x").whole);
  EXPECT_FALSE(parts.add(part("a", 1, 3, 9), "def").whole);
  EXPECT_EQ(parts.add(part("a", 2, 3, 9), "ghi").whole, "abcdefghi");
  EXPECT_EQ(parts.add(part("b", 1, 2, 2), "y").whole, "xy");
  EXPECT_EQ(parts.open_uploads(), 0u);
}

struct RefusedCase {
  const char* name;
  // Offered after part 0 of "a" brought 2 of the 6 bytes announced; five more, as in "cdefg",
  // would make 7.
  BodyPart second;
  std::string bytes;
};

TEST(BodyParts, RefusesAPartThatDoesNotContinueItsUploadAndDropsTheUpload) {
  const RefusedCase cases[] = {
      {"skips a part", part("a", 2, 3, 6), "cd"},   {"another count", part("a", 1, 4, 6), "cd"},
      {"another length", part("a", 1, 3, 7), "cd"}, {"past the length", part("a", 1, 3, 6), "cdefg"},
      {"unknown upload", part("z", 1, 3, 6), "cd"},
  };
  for (const auto& row : cases) {
    BodyParts parts;
    parts.add(part("a", 0, 3, 6), "ab");
    EXPECT_THROW(parts.add(row.second, row.bytes), std::runtime_error) << row.name;
    // What was sent before is gone: the rest of that upload is refused too.
    EXPECT_THROW(parts.add(part("a", 2, 3, 6), "ef"), std::runtime_error) << row.name;
    EXPECT_EQ(parts.open_uploads(), 0u) << row.name;
  }
}

TEST(BodyParts, RefusesABodyShorterThanAnnounced) {
  BodyParts parts;
  parts.add(part("a", 0, 2, 10), "ab");
  EXPECT_THROW(parts.add(part("a", 1, 2, 10), "cd"), std::runtime_error);
}

TEST(BodyParts, StartsAgainWhenAnUploadRestartsAndDropsTheOldestWhenTooManyAreOpen) {
  BodyParts parts;
  parts.add(part("a", 0, 2, 4), "ab");
  // Index 0 under the same id discards "ab", so "zz" completes the 4 bytes.
  parts.add(part("a", 0, 2, 4), "xy");
  EXPECT_EQ(parts.add(part("a", 1, 2, 4), "zz").whole, "xyzz");
  for (const char* upload : {"u1", "u2", "u3", "u4", "u5"}) parts.add(part(upload, 0, 2, 2), "1");
  // Upload "a" is finished and takes no place; of the five opened since, u1 is the oldest and
  // goes.
  EXPECT_EQ(parts.open_uploads(), 4u);
  EXPECT_THROW(parts.add(part("u1", 1, 2, 2), "2"), std::runtime_error);
  EXPECT_EQ(parts.add(part("u5", 1, 2, 2), "2").whole, "12");
}

}  // namespace
}  // namespace fabulanos
