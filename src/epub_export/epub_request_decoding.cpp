/*
 * Reads the export_epub arguments by name from the command's arguments into one
 * ExportEpubArguments, passing the command name along with each.
 */
#include "epub_export/epub_request_decoding.hpp"

namespace fabulanos {

ExportEpubArguments decode_export_epub_arguments(const CommandArgs& args) {
  constexpr std::string_view command = "export_epub";
  ExportEpubArguments arguments;
  arguments.title = decode_command_argument<std::string>(args, "title", command);
  arguments.chapters = decode_command_argument<std::vector<EpubChapter>>(args, "chapters", command);
  arguments.metadata = decode_command_argument<std::optional<EpubMetadata>>(args, "metadata", command);
  arguments.cover_png = decode_command_argument<std::optional<std::vector<std::uint8_t>>>(args, "coverPng", command);
  arguments.labels = decode_command_argument<std::optional<EpubLabels>>(args, "labels", command);
  arguments.stylesheet = decode_command_argument<std::optional<std::string>>(args, "stylesheet", command);
  arguments.resources = decode_command_argument<std::optional<std::vector<EpubResource>>>(args, "resources", command);
  // Decoding to an optional keeps a missing flag apart from one sent as false: missing becomes
  // true, while false stays false and drops the contents page.
  arguments.contents_page = decode_command_argument<std::optional<bool>>(args, "contentsPage", command).value_or(true);
  return arguments;
}

}  // namespace fabulanos
