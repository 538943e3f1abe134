/*
 * Adds to a finished EPUB archive what its writer leaves out. extra_metadata_xml turns the
 * metadata into indented lines, and a caller hands these to rewrite_opf, which walks the archive
 * once, copies the other entries raw and sends the package document through
 * patched_package_document. The patches are plain text searches, not XML parsing, so they depend
 * on the exact spelling of the tags that EpubWriter writes: a changed attribute or space there
 * would make a patch find nothing and silently do nothing.
 */
#include "epub_export/opf_rewrite.hpp"

#include <simdjson.h>

#include <charconv>
#include <cmath>

#include "epub_export/epub_error.hpp"
#include "epub_export/xml_text.hpp"
#include "zip_export.hpp"

namespace fabulanos {
namespace {

constexpr std::string_view package_document_ending = "content.opf";

// The index as the shortest decimal that reads back as the same number, never in exponent form.
std::string index_text(double index) {
  // In fixed notation a double can need 309 digits before the point or well over 300 after it, so
  // 400 characters hold every finite value. 1.5 gives "1.5" and 2.0 gives "2".
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, index, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

// Absent text, white space alone and text of nothing but forbidden characters come out empty,
// which the callers take as "write no line".
std::string trimmed_escaped(const std::optional<std::string>& text) {
  return text ? escape_xml_text(trim_white_space(*text)) : std::string();
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the loop would never end.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string extra_metadata_xml(const EpubMetadata& metadata) {
  std::string xml;
  const auto line = [&xml](const std::string& text) { xml += "    " + text + "\n"; };

  if (const std::string isbn = trimmed_escaped(metadata.isbn); !isbn.empty()) {
    line("<dc:identifier id=\"isbn\">urn:isbn:" + isbn + "</dc:identifier>");
    line("<meta refines=\"#isbn\" property=\"identifier-type\" scheme=\"onix:codelist5\">15</meta>");
  }
  if (const std::string publisher = trimmed_escaped(metadata.publisher); !publisher.empty()) {
    line("<dc:publisher>" + publisher + "</dc:publisher>");
  }
  // Counts the contributors written, not those given: the names "A", " " and "B" get the ids
  // contributor-1 and contributor-2. The ids must be unique, since each role line refers to its
  // name by id.
  std::size_t written = 0;
  for (const EpubContributor& contributor : metadata.contributors) {
    const std::string name = escape_xml_text(trim_white_space(contributor.name));
    if (name.empty()) {
      continue;
    }
    const std::string id = "contributor-" + std::to_string(++written);
    // A role other than translator or illustrator, an empty one included, makes the person a
    // creator with the code "aut".
    const bool helper = contributor.role == "translator" || contributor.role == "illustrator";
    const std::string element = helper ? "dc:contributor" : "dc:creator";
    const std::string code = contributor.role == "translator"    ? "trl"
                             : contributor.role == "illustrator" ? "ill"
                                                                 : "aut";
    line("<" + element + " id=\"" + id + "\">" + name + "</" + element + ">");
    line("<meta refines=\"#" + id + "\" property=\"role\" scheme=\"marc:relators\">" + code + "</meta>");
  }
  if (const std::string series = trimmed_escaped(metadata.series); !series.empty()) {
    // A missing, zero, negative, infinite or NaN index drops both position lines, while the series
    // itself is still written.
    const bool indexed = metadata.series_index && std::isfinite(*metadata.series_index) && *metadata.series_index > 0;
    const std::string index = indexed ? index_text(*metadata.series_index) : "";
    // The series is already escaped as element text, which leaves quotes alone. Inside the content
    // attribute a quote would end the value, so only the quotes are replaced here; escaping the
    // whole text again would turn "&amp;" into "&amp;amp;".
    std::string quoted = series;
    replace_all(quoted, "\"", "&quot;");
    line("<meta property=\"belongs-to-collection\" id=\"series\">" + series + "</meta>");
    line("<meta refines=\"#series\" property=\"collection-type\">series</meta>");
    if (indexed) {
      line("<meta refines=\"#series\" property=\"group-position\">" + index + "</meta>");
    }
    line("<meta name=\"calibre:series\" content=\"" + quoted + "\"/>");
    if (indexed) {
      line("<meta name=\"calibre:series_index\" content=\"" + index + "\"/>");
    }
  }
  return xml;
}

std::string patched_package_document(std::string text, std::string_view extra_metadata,
                                     const std::optional<std::string>& subtitle) {
  if (subtitle) {
    constexpr std::string_view open = "<dc:title>";
    constexpr std::string_view close = "</dc:title>";
    // Only the first title without attributes is taken, and the closing tag is searched from
    // there. When either is missing, the text is left as it is.
    const std::size_t start = text.find(open);
    const std::size_t end = start == std::string::npos ? start : text.find(close, start);
    if (end != std::string::npos) {
      // The old title was escaped by the writer and goes back unchanged, whereas the subtitle
      // arrives raw and is escaped below.
      const std::string old_title = text.substr(start + open.size(), end - start - open.size());
      const std::string block = "<dc:title id=\"title\">" + old_title +
                                "</dc:title>\n"
                                "    <meta refines=\"#title\" property=\"title-type\">main</meta>\n"
                                "    <dc:title id=\"subtitle\">" +
                                escape_xml_text(*subtitle) +
                                "</dc:title>\n"
                                "    <meta refines=\"#subtitle\" property=\"title-type\">subtitle</meta>";
      text.replace(start, end + close.size() - start, block);
    }
  }
  // The match includes the element name, so authors keep their "epub-creator-" ids: a language
  // with the id epub-creator-2 becomes epub-language-2.
  replace_all(text, "<dc:language id=\"epub-creator-", "<dc:language id=\"epub-language-");
  constexpr std::string_view metadata_end = "</metadata>";
  if (const std::size_t at = text.find(metadata_end); at != std::string::npos) {
    // Each line from extra_metadata_xml ends with a line break, so the closing tag still starts on
    // a line of its own.
    text.replace(at, metadata_end.size(), std::string(extra_metadata) + "  </metadata>");
  }
  return text;
}

std::vector<std::uint8_t> rewrite_opf(std::span<const std::uint8_t> archive, std::string_view extra_metadata,
                                      const std::optional<std::string>& subtitle) {
  const ZipArchiveReader reader(archive);
  ZipArchiveWriter writer;
  std::vector<std::string> patched;  // kept alive until the writer finishes
  // At most one string is added per entry, so this reserve rules out reallocation. Growing the
  // vector would move the strings, and the characters of short ones move with them.
  patched.reserve(reader.entry_count());
  for (std::size_t index = 0; index < reader.entry_count(); ++index) {
    const std::string name = reader.entry_name(index);
    if (!name.ends_with(package_document_ending)) {
      // Entries are taken in index order, which keeps the mimetype entry first, as EPUB demands.
      writer.copy_raw(reader, index);
      continue;
    }
    std::string text = reader.read_entry(index);
    if (!simdjson::validate_utf8(text.data(), text.size())) {
      throw EpubError("the package document " + name + " is not valid UTF-8");
    }
    patched.push_back(patched_package_document(std::move(text), extra_metadata, subtitle));
    writer.add(name, patched.back(), ZipCompression::deflated);
  }
  return writer.finish();
}

}  // namespace fabulanos
