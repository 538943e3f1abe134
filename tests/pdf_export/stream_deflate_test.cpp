#include "pdf_export/stream_deflate.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace fabulanos {
namespace {

std::string inflated(const std::string& deflated, std::size_t size) {
  std::string out(size, '\0');
  uLongf filled = size;
  const int result = uncompress(reinterpret_cast<Bytef*>(out.data()), &filled,
                                reinterpret_cast<const Bytef*>(deflated.data()), static_cast<uLong>(deflated.size()));
  EXPECT_EQ(result, Z_OK);
  out.resize(filled);
  return out;
}

std::string page_like_text(int seed, int lines) {
  std::string text = "BT\n";
  for (int line = 0; line < lines; ++line) {
    text += "1 0 0 1 56.69 " + std::to_string(580 - seed - line) + " Tm\n[(Linha " + std::to_string(line * seed) +
            " de texto)] TJ\n";
  }
  return text + "ET\n";
}

TEST(StreamDeflate, GivesEachTextBackInOrderWithTheSameBytesForAnyThreadCount) {
  std::vector<std::string> texts = {page_like_text(1, 3000), "", page_like_text(2, 1), std::string(70'000, 'x')};
  for (int page = 0; page < 37; ++page) {
    texts.push_back(page_like_text(page + 3, 40 + page * 7));
  }
  const std::vector<std::string> alone = deflate_each(texts, 1);
  ASSERT_EQ(alone.size(), texts.size());
  for (std::size_t index = 0; index < texts.size(); ++index) {
    EXPECT_EQ(inflated(alone[index], texts[index].size()), texts[index]) << index;
  }
  EXPECT_LT(alone[0].size(), texts[0].size() / 4) << "deflated, not stored";
  for (const std::size_t threads : {2u, 3u, 8u, 100u}) {
    EXPECT_EQ(deflate_each(texts, threads), alone) << threads << " threads";
  }
}

TEST(StreamDeflate, TakesNoTextsAndZeroThreads) {
  EXPECT_TRUE(deflate_each({}, 4).empty());
  const std::vector<std::string> one = deflate_each({"BT\nET\n"}, 0);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(inflated(one[0], 6), "BT\nET\n");
}

}  // namespace
}  // namespace fabulanos
