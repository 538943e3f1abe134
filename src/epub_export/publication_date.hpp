#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fabulanos {

// The day a "year-month-day" text names, as "YYYY-MM-DD", when the whole text is such a date and
// the day exists; none otherwise. Year of up to four digits, month and day of one or two.
std::optional<std::string> parse_publication_date(std::string_view text);

}  // namespace fabulanos
