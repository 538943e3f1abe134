#include <gtest/gtest.h>

#include <string>

#include "needs_under_ci.hpp"
#include "sample_books.hpp"
#include "zip_listing.hpp"

namespace fabulanos {
namespace {

// epubcheck ships as a jar that needs binfmt support to run by its own name. A check is a short
// run, which the JVM starts much sooner without its optimising compiler.
constexpr const char* epubcheck = "java -XX:TieredStopAtLevel=1 -XX:+UseSerialGC -jar \"$(command -v epubcheck)\" ";

void expect_clean(const std::vector<std::uint8_t>& book) {
  FABULANOS_NEEDS(tool_exists("epubcheck") && tool_exists("java"), "epubcheck");
  const TemporaryFile file(book, ".epub");
  std::string output;
  const int status = run_command(epubcheck + file.path(), output);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("No errors or warnings detected."), std::string::npos) << output;
}

TEST(Epubcheck, FullBookIsClean) { expect_clean(packaged(full_book())); }

TEST(Epubcheck, MinimalBookIsClean) { expect_clean(packaged(minimal_book())); }

TEST(Epubcheck, BookWithoutContentsPageIsClean) {
  auto book = full_book();
  book.contents_page = false;
  expect_clean(packaged(std::move(book)));
}

}  // namespace
}  // namespace fabulanos
