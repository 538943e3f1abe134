/*
 * Checks how a file's text sent in parts is put together. Parts are held per path, each with the
 * offset where it belongs, and finish adds the last one and returns the whole.
 */
#include "platform/services/pending_writes.hpp"

#include <gtest/gtest.h>

#include "platform/services/service_error.hpp"

namespace fabulanos {
namespace {

TEST(PendingWritesTest, TheLastPartEndsTheWriteAfterThePartsBeforeIt) {
  PendingWrites writes;
  writes.append("/a", 0, "Era ");
  writes.append("/b", 0, "outro");
  // The offset equals the bytes already held: 4 after "Era ", then 8 for the last part.
  writes.append("/a", 4, "uma ");
  EXPECT_EQ(writes.finish("/a", 8, "vez"), "Era uma vez");
  EXPECT_EQ(writes.finish("/b", 5, ""), "outro");
  // With nothing held, a last part at offset 0 is the whole text.
  EXPECT_EQ(writes.finish("/c", 0, "inteiro"), "inteiro");
}

TEST(PendingWritesTest, APartAtTheStartDropsWhatAnUnfinishedWriteLeft) {
  PendingWrites writes;
  writes.append("/a", 0, "velho, cortado");
  writes.append("/a", 0, "novo ");
  EXPECT_EQ(writes.finish("/a", 5, "texto"), "novo texto");
}

// A part lost or sent twice must never make a file of the parts that did arrive.
TEST(PendingWritesTest, APartThatDoesNotFollowIsRefusedAndNothingStaysHeld) {
  struct Case {
    const char* name;
    std::size_t offset;
  };
  for (const auto& [name, offset] : {Case{"repeated", 2}, Case{"after a lost one", 9}, Case{"nothing held", 3}}) {
    PendingWrites writes;
    // Offset 3 marks the row with nothing held. The others hold "umdois", 6 bytes, so 2 and 9 both
    // miss the end.
    if (offset != 3) {
      writes.append("/a", 0, "um");
      writes.append("/a", 2, "dois");
    }
    EXPECT_THROW(writes.append(offset == 3 ? "/b" : "/a", offset, "x"), ServiceError) << name;
    // Offset 6 would have fitted before the refusal, so this throw shows that the held parts were
    // dropped.
    EXPECT_THROW(writes.finish("/a", 6, "fim"), ServiceError) << name;
  }
}

TEST(PendingWritesTest, AFinishedWriteHoldsNothingMore) {
  PendingWrites writes;
  writes.append("/a", 0, "um");
  EXPECT_EQ(writes.finish("/a", 2, "dois"), "umdois");
  EXPECT_THROW(writes.finish("/a", 2, "dois"), ServiceError);
}

}  // namespace
}  // namespace fabulanos
