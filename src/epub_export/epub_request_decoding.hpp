/*
 * Describes the records of an export_epub request to the generic argument decoder and declares the
 * struct that receives the decoded arguments. Each RecordDescription specialization pairs wire
 * names with member pointers at compile time, so decoding a record needs no code of its own here.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "command_args/decode_command_argument.hpp"
#include "epub_export/epub_request.hpp"

namespace fabulanos {

// These specializations have to be visible before the decoder is first instantiated for their
// types, which is why they stand in the header that declares the decoding function.
template <>
struct RecordDescription<EpubSubheading> {
  static constexpr std::string_view name = "EpubSubheading";
  // The order matters as well as the names: it must follow the struct's member order, which is the
  // wire order of the array form.
  static constexpr auto fields =
      std::tuple{required_field("title", &EpubSubheading::title), required_field("anchor", &EpubSubheading::anchor)};
};

template <>
struct RecordDescription<EpubChapter> {
  static constexpr std::string_view name = "EpubChapter";
  // The three defaulted members hold a usable value before decoding: true, true and an empty list.
  static constexpr auto fields = std::tuple{
      required_field("title", &EpubChapter::title),
      required_field("xhtml", &EpubChapter::xhtml),
      defaulted_field("inToc", &EpubChapter::in_toc),
      defaulted_field("showTitle", &EpubChapter::show_title),
      defaulted_field("subheadings", &EpubChapter::subheadings),
  };
};

template <>
struct RecordDescription<EpubContributor> {
  static constexpr std::string_view name = "EpubContributor";
  static constexpr auto fields =
      std::tuple{required_field("name", &EpubContributor::name), required_field("role", &EpubContributor::role)};
};

template <>
struct RecordDescription<EpubMetadata> {
  static constexpr std::string_view name = "EpubMetadata";
  // Members of type std::optional can express absence themselves. The plain vectors keywords and
  // contributors cannot, so they are defaulted fields and start out empty. A new member has to
  // take the same position here as in the struct.
  static constexpr auto fields = std::tuple{
      optional_field("author", &EpubMetadata::author),
      optional_field("subtitle", &EpubMetadata::subtitle),
      optional_field("language", &EpubMetadata::language),
      optional_field("description", &EpubMetadata::description),
      defaulted_field("keywords", &EpubMetadata::keywords),
      optional_field("publishedAt", &EpubMetadata::published_at),
      optional_field("license", &EpubMetadata::license),
      optional_field("identifier", &EpubMetadata::identifier),
      optional_field("isbn", &EpubMetadata::isbn),
      optional_field("publisher", &EpubMetadata::publisher),
      defaulted_field("contributors", &EpubMetadata::contributors),
      optional_field("series", &EpubMetadata::series),
      optional_field("seriesIndex", &EpubMetadata::series_index),
  };
};

template <>
struct RecordDescription<EpubLabels> {
  static constexpr std::string_view name = "EpubLabels";
  // The text is required once labels are sent; sending no labels at all is covered by the optional
  // in ExportEpubArguments.
  static constexpr auto fields = std::tuple{required_field("tableOfContents", &EpubLabels::table_of_contents)};
};

template <>
struct RecordDescription<EpubResource> {
  static constexpr std::string_view name = "EpubResource";
  static constexpr auto fields = std::tuple{
      required_field("name", &EpubResource::name),
      required_field("mime", &EpubResource::mime),
      required_field("bytes", &EpubResource::bytes),
  };
};

// The arguments of export_epub, in the order they are decoded and handed to the packager.
struct ExportEpubArguments {
  std::string title;
  std::vector<EpubChapter> chapters;
  std::optional<EpubMetadata> metadata;
  std::optional<std::vector<std::uint8_t>> cover_png;
  // When unset, export_epub uses EpubLabels::defaults().
  std::optional<EpubLabels> labels;
  // When unset, no stylesheet is stored and the pages carry no link to one.
  std::optional<std::string> stylesheet;
  std::optional<std::vector<EpubResource>> resources;
  // False when the book asks for no contents page of its own (its navigation document stays).
  bool contents_page = true;
};

// Decodes the arguments one at a time in that order; the first that fails throws its
// CommandArgsError and the ones after it are not decoded.
ExportEpubArguments decode_export_epub_arguments(const CommandArgs& args);

}  // namespace fabulanos
