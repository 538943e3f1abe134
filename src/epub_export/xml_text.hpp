#pragma once

#include <string>
#include <string_view>

namespace fabulanos {

// Every text of a book goes into XML through these. Characters that XML 1.0 forbids (the control
// characters other than tab, line feed and carriage return, U+FFFE and U+FFFF) are dropped: one
// pasted control character would make the whole document unreadable.

// "&" becomes "&amp;", "<" "&lt;" and ">" "&gt;"; quotes stay.
std::string escape_xml_text(std::string_view text);

// As escape_xml_text, and '"' becomes "&quot;": for attribute values in double quotes.
std::string escape_xml_attribute(std::string_view text);

// The text with the forbidden characters dropped and nothing else changed, for markup that is
// inserted as it is.
std::string without_forbidden_xml_characters(std::string_view text);

// The text without the white space (Unicode White_Space) at both ends.
std::string_view trim_white_space(std::string_view text);

// Whether nothing would show of the text: only white space and forbidden characters.
bool is_blank(std::string_view text);

// The attributes ` xml:lang="…" lang="…"` of an XHTML root element for a language tag, trimmed.
std::string xml_language_attributes(std::string_view language);

}  // namespace fabulanos
