#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fabulanos {

// Decodes the character at text[position] and moves position past it. A malformed or
// truncated sequence decodes as U+FFFD and consumes one byte, so every input terminates.
char32_t next_code_point(std::string_view text, std::size_t& position);

void append_utf8(std::string& out, char32_t character);

// The Unicode White_Space property.
bool is_white_space(char32_t character);

}  // namespace fabulanos
