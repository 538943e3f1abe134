/*
 * Checks a typed date strictly and gives it back zero-padded. read_number takes the digits off the
 * front of a shared view, so parse_publication_date works from left to right and must find the
 * text empty after the day.
 */
#include "epub_export/publication_date.hpp"

#include <cctype>

namespace fabulanos {
namespace {

// Reads 1 to `most` decimal digits from the front of `text`; none when there are none or more.
std::optional<unsigned> read_number(std::string_view& text, std::size_t most) {
  std::size_t digits = 0;
  // A long run of digits may wrap this value, which is harmless: the digits are counted to the end
  // and too many give none.
  unsigned value = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])) != 0) {
    value = value * 10 + static_cast<unsigned>(text[digits] - '0');
    ++digits;
  }
  if (digits == 0 || digits > most) {
    return std::nullopt;
  }
  text.remove_prefix(digits);
  return value;
}

bool is_leap_year(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

std::optional<std::string> parse_publication_date(std::string_view text) {
  const auto year = read_number(text, 4);
  if (!year || !text.starts_with('-')) {
    return std::nullopt;
  }
  text.remove_prefix(1);
  const auto month = read_number(text, 2);
  if (!month || !text.starts_with('-')) {
    return std::nullopt;
  }
  text.remove_prefix(1);
  const auto day = read_number(text, 2);
  if (!day || !text.empty() || *month < 1 || *month > 12 || *day < 1) {
    return std::nullopt;
  }
  static constexpr unsigned days_in_month[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month was checked above, so the index stays within 0 to 11. "2024-2-29" passes and gives
  // "2024-02-29"; "1900-2-29" fails, since 1900 is no leap year.
  const unsigned last_day = days_in_month[*month - 1] + (*month == 2 && is_leap_year(*year) ? 1 : 0);
  if (*day > last_day) {
    return std::nullopt;
  }
  const auto padded = [](unsigned value, std::size_t width) {
    std::string digits = std::to_string(value);
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
  };
  return padded(*year, 4) + "-" + padded(*month, 2) + "-" + padded(*day, 2);
}

}  // namespace fabulanos
