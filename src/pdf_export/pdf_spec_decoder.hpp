/*
 * Describes the request's JSON form at compile time: enum names, record fields with their keys,
 * and two decoders that add range checks to the plain record decoding. The generic decoder finds
 * these specialisations by type, so they must be visible wherever a `PdfSpec` is decoded. Keys are
 * camelCase while the C++ members are snake_case; the pairs below are the only link between them.
 */
#pragma once

// Teaches the command-payload decoder the PDF request: include this header where `build_pdf`
// decodes its `spec` argument with decode_command_argument<PdfSpec>.

#include <array>
#include <string_view>
#include <tuple>
#include <utility>

#include "command_args/enum_decoder.hpp"
#include "command_args/json_decoder.hpp"
#include "command_args/json_value.hpp"
#include "command_args/record_decoder.hpp"
#include "pdf_export/pdf_spec.hpp"

namespace fabulanos {

template <>
struct EnumNames<FontFamily> {
  // The compiler does not report an enumerator left out of this list, so a new family must be
  // added here as well.
  static constexpr std::array values = {
      std::pair{std::string_view("serif"), FontFamily::serif},
      std::pair{std::string_view("sans"), FontFamily::sans},
      std::pair{std::string_view("mono"), FontFamily::mono},
  };
};

template <>
struct EnumNames<BlockStyle> {
  // These texts are part of the request format: renaming an enumerator leaves them alone, as with
  // `listItem` for `list_item`.
  static constexpr std::array values = {
      std::pair{std::string_view("title"), BlockStyle::title},
      std::pair{std::string_view("subtitle"), BlockStyle::subtitle},
      std::pair{std::string_view("author"), BlockStyle::author},
      std::pair{std::string_view("heading1"), BlockStyle::heading1},
      std::pair{std::string_view("heading2"), BlockStyle::heading2},
      std::pair{std::string_view("heading3"), BlockStyle::heading3},
      std::pair{std::string_view("body"), BlockStyle::body},
      std::pair{std::string_view("quote"), BlockStyle::quote},
      std::pair{std::string_view("listItem"), BlockStyle::list_item},
      std::pair{std::string_view("separator"), BlockStyle::separator},
  };
};

template <>
struct RecordDescription<Span> {
  static constexpr std::string_view name = "Span";
  // The tuple follows the member order of the struct, which is also the order of the record's
  // array form; moving an entry changes which value lands in which member.
  static constexpr auto fields = std::tuple{
      required_field("text", &Span::text),
      defaulted_field("bold", &Span::bold),
      defaulted_field("italic", &Span::italic),
  };
};

template <>
struct RecordDescription<Block> {
  static constexpr std::string_view name = "Block";
  // Only `style` is required, though the struct gives it a default too. The defaults of the other
  // fields stand in the struct, not here.
  static constexpr auto fields = std::tuple{
      required_field("style", &Block::style),
      defaulted_field("spans", &Block::spans),
      defaulted_field("pageBreakBefore", &Block::page_break_before),
      defaulted_field("indent", &Block::indent),
      defaulted_field("dropCap", &Block::drop_cap),
      defaulted_field("smallCaps", &Block::small_caps),
      defaulted_field("bare", &Block::bare),
      defaulted_field("marker", &Block::marker),
      defaulted_field("level", &Block::level),
  };
};

template <>
struct RecordDescription<PageSpec> {
  static constexpr std::string_view name = "PageSpec";
  // `JsonDecoder<PageSpec>::decode` walks this tuple and checks each member as a length in
  // millimetres. A new length is therefore checked without further code, but a field of another
  // unit or type would not suit that loop.
  static constexpr auto fields = std::tuple{
      required_field("widthMm", &PageSpec::width_mm),
      required_field("heightMm", &PageSpec::height_mm),
      required_field("marginTopMm", &PageSpec::margin_top_mm),
      required_field("marginBottomMm", &PageSpec::margin_bottom_mm),
      required_field("marginInnerMm", &PageSpec::margin_inner_mm),
      required_field("marginOuterMm", &PageSpec::margin_outer_mm),
  };
};

template <>
struct RecordDescription<PdfSpec> {
  static constexpr std::string_view name = "PdfSpec";
  // The keys `sizePt` and `lineHeight` are written again in `JsonDecoder<PdfSpec>::decode` for its
  // error messages, so a renamed key must change in both places.
  static constexpr auto fields = std::tuple{
      required_field("title", &PdfSpec::title),
      defaulted_field("author", &PdfSpec::author),
      required_field("page", &PdfSpec::page),
      required_field("family", &PdfSpec::family),
      required_field("sizePt", &PdfSpec::size_pt),
      required_field("lineHeight", &PdfSpec::line_height),
      defaulted_field("runningHead", &PdfSpec::running_head),
      defaulted_field("pageNumbers", &PdfSpec::page_numbers),
      required_field("blocks", &PdfSpec::blocks),
  };
};

// The records that hold numbers refuse those that no page could use: infinite ones (a JSON
// number beyond the float range) and ones whose products with the page's other lengths would
// overflow. The page size itself (greater than zero or not) is the typesetter's to judge.
template <>
struct JsonDecoder<PageSpec> {
  // Checks all six lengths after the record is decoded.
  static PageSpec decode(const JsonValue& value);
};

template <>
struct JsonDecoder<PdfSpec> {
  // Checks just the type size and line height; the lengths of `page` are left to the decoder
  // above.
  static PdfSpec decode(const JsonValue& value);
};

}  // namespace fabulanos
