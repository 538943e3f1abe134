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

std::vector<std::string> deflated_by(std::size_t threads, const std::vector<std::string>& texts) {
  StreamDeflater deflater(threads);
  for (const std::string& text : texts) {
    deflater.add(text);
  }
  return deflater.finish();
}

TEST(StreamDeflate, GivesEachTextBackInOrderWithTheSameBytesForAnyThreadCount) {
  std::vector<std::string> texts = {page_like_text(1, 3000), "", page_like_text(2, 1), std::string(70'000, 'x')};
  for (int page = 0; page < 37; ++page) {
    texts.push_back(page_like_text(page + 3, 40 + page * 7));
  }
  const std::vector<std::string> alone = deflated_by(1, texts);
  ASSERT_EQ(alone.size(), texts.size());
  for (std::size_t index = 0; index < texts.size(); ++index) {
    EXPECT_EQ(inflated(alone[index], texts[index].size()), texts[index]) << index;
  }
  EXPECT_LT(alone[0].size(), texts[0].size() / 4) << "deflated, not stored";
  // No thread: `finish` deflates them all.
  for (const std::size_t threads : {0u, 2u, 3u, 8u, 100u}) {
    EXPECT_EQ(deflated_by(threads, texts), alone) << threads << " threads";
  }
  EXPECT_TRUE(deflated_by(4, {}).empty());
}

TEST(StreamDeflate, LeavesCleanlyWhenNotFinished) {
  StreamDeflater deflater(2);
  for (int page = 0; page < 200; ++page) {
    deflater.add(page_like_text(page, 500));
  }
}

}  // namespace
}  // namespace fabulanos
