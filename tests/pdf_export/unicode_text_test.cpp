#include "pdf_export/unicode_text.hpp"

#include <gtest/gtest.h>

#include "text/utf8.hpp"

namespace fabulanos {
namespace {

std::string upper_cased(std::string_view text) {
  std::string upper;
  for (std::size_t position = 0; position < text.size();) {
    append_upper_case(upper, next_code_point(text, position));
  }
  return upper;
}

TEST(UnicodeText, UpperCasesTheLettersOfWindows1252WithTheFullMapping) {
  const std::pair<const char*, const char*> cases[] = {
      {"ação", "AÇÃO"}, {"straße", "STRASSE"},      {"ÿ", "Ÿ"}, {"œ š ž", "Œ Š Ž"}, {"µ", "Μ"}, {"ƒ", "Ƒ"},
      {"þð", "ÞÐ"},     {"÷ × 1 ? ª", "÷ × 1 ? ª"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(upper_cased(text), expected) << text;
  }
}

}  // namespace
}  // namespace fabulanos
