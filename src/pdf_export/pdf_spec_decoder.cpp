/*
 * Decodes the page and book records, then refuses numbers too large or not finite by throwing
 * `DecodeError`. Later arithmetic on lengths can thus rely on bounded values.
 */
#include "pdf_export/pdf_spec_decoder.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "command_args/decode_error.hpp"

namespace fabulanos {

namespace {

// A PDF page side is at most 14,400 points (200 inches); no length of a page goes beyond it.
constexpr float largest_page_mm = 5080;
constexpr float largest_size_pt = 14400;
// With the largest size this gives a line advance of 14,400,000 points, far within the float
// range.
constexpr float largest_line_height = 1000;

std::string number_text(float value) {
  char digits[64];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  // `to_chars` writes no terminator, so the text ends at `result.ptr`.
  return std::string(digits, result.ptr);
}

std::string bound_text(float bound) { return number_text(-bound) + " to " + number_text(bound); }

void check_usable(float value, std::string_view key, float bound, std::string_view unit) {
  // The bound applies to the magnitude: negative values and zero pass, NaN does not.
  if (std::isfinite(value) && std::fabs(value) <= bound) {
    return;
  }
  throw DecodeError("invalid value: `" + std::string(key) + "` is " + number_text(value) + ", expected " +
                    std::string(unit) + " from " + bound_text(bound));
}

}  // namespace

PageSpec JsonDecoder<PageSpec>::decode(const JsonValue& value) {
  auto page = decode_record<PageSpec>(value);
  // Goes through the described fields in order, and the first unusable one throws.
  std::apply(
      [&](const auto&... field) { (check_usable(page.*field.member, field.key, largest_page_mm, "millimetres"), ...); },
      RecordDescription<PageSpec>::fields);
  return page;
}

PdfSpec JsonDecoder<PdfSpec>::decode(const JsonValue& value) {
  auto spec = decode_record<PdfSpec>(value);
  check_usable(spec.size_pt, "sizePt", largest_size_pt, "points");
  check_usable(spec.line_height, "lineHeight", largest_line_height, "a multiple of the type size");
  return spec;
}

}  // namespace fabulanos
