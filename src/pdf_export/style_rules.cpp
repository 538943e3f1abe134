/*
 * Looks up the fixed typography of a block style in a constant table with one row per style, so
 * that a change of look is a change of one row here.
 */
#include "pdf_export/style_rules.hpp"

#include <array>

namespace fabulanos {

namespace {

// In the order of BlockStyle.
constexpr std::array<StyleRule, 10> rules = {{
    {2.1f, true, false, Align::centre, 3.0f, 0.6f, 0.35f, 0.0f},   // title
    {1.25f, false, true, Align::centre, 0.0f, 0.0f, 0.8f, 0.0f},   // subtitle
    {1.05f, false, false, Align::centre, 0.0f, 0.4f, 0.3f, 0.0f},  // author
    {1.7f, true, false, Align::centre, 1.6f, 0.5f, 0.9f, 0.0f},    // heading1
    {1.25f, true, false, Align::left, 0.0f, 0.9f, 0.35f, 0.0f},    // heading2
    {1.08f, true, false, Align::left, 0.0f, 0.7f, 0.25f, 0.0f},    // heading3
    {1.0f, false, false, Align::justify, 0.0f, 0.0f, 0.0f, 0.0f},  // body
    {0.95f, false, true, Align::left, 0.0f, 0.4f, 0.4f, 2.0f},     // quote
    {1.0f, false, false, Align::left, 0.0f, 0.0f, 0.15f, 1.5f},    // listItem
    {1.0f, false, false, Align::centre, 0.0f, 0.9f, 0.9f, 0.0f},   // separator
}};

}  // namespace

// The enumerator's value is the row number and the index is unchecked, so the rows must follow the
// enumeration exactly. At a base size of 10, a quote is 9.5 high and indented by 2.0 × 9.5 = 19.
const StyleRule& style_rule(BlockStyle style) { return rules[static_cast<std::size_t>(style)]; }

}  // namespace fabulanos
