#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fabulanos {

// The UUID a text names, written in lower case with hyphens (8-4-4-4-12); none when the text is
// no UUID. Accepted: 32 hexadecimal digits, the same hyphenated, that form in braces, or after
// "urn:uuid:"; digits in either case.
std::optional<std::string> parse_uuid(std::string_view text);

// A new random (version 4) UUID, lower case with hyphens.
std::string random_uuid();

}  // namespace fabulanos
