/*
 * Turns one book request into the bytes of an EPUB file. export_epub passes the title, metadata,
 * cover, resources and stylesheet to an EpubWriter, then the pages, which the helpers above it
 * build as XHTML strings. The writer's archive goes through rewrite_opf last, which receives the
 * subtitle and the extra metadata XML. Blank values are filtered out before they reach the
 * writer's metadata setters. EpubError and ZipError become the string answer; an exception of
 * another type, such as std::bad_alloc, passes through to the caller.
 */
#include "epub_export/epub_export.hpp"

#include <algorithm>

#include "epub_export/epub_error.hpp"
#include "epub_export/epub_writer.hpp"
#include "epub_export/opf_rewrite.hpp"
#include "epub_export/publication_date.hpp"
#include "epub_export/uuid_text.hpp"
#include "epub_export/xml_text.hpp"
#include "zip_export.hpp"

namespace fabulanos {
namespace {

constexpr std::string_view stylesheet_link = R"(<link rel="stylesheet" type="text/css" href="stylesheet.css"/>)";

// What every page shares: the stylesheet link and the language attributes of its root element.
struct PageFrame {
  // Empty when the book has no stylesheet, so that page_head adds nothing.
  std::string_view link;
  // Goes straight after the last namespace attribute, so a value that is not empty must bring its
  // own leading space.
  std::string language_attributes;
};

// The head every page shares, with the page's escaped title.
std::string page_head(std::string_view escaped_title, const PageFrame& frame) {
  std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\"";
  head += frame.language_attributes;
  head += ">\n<head><title>";
  head += escaped_title;
  head += "</title>";
  head += frame.link;
  head += "</head>\n";
  return head;
}

std::string chapter_file_name(std::size_t number) { return "chapter_" + std::to_string(number) + ".xhtml"; }

// A page's document title: its own, or the book's when its own is blank, since a reader shows the
// document title and an empty one makes the page invalid.
std::string document_title(const std::string& page_title, const std::string& book_title) {
  return escape_xml_text(is_blank(page_title) ? book_title : page_title);
}

std::string contents_item(const EpubChapter& chapter, std::size_t number) {
  const std::string file = chapter_file_name(number);
  std::string item = "<li><a href=\"" + file + "\">" + escape_xml_text(chapter.title) + "</a>\n";
  // Sub-items are gathered before the list around them is written, because an empty ul element is
  // invalid. A chapter whose subheadings are all blank gets a plain link.
  std::string sub_items;
  for (const EpubSubheading& subheading : chapter.subheadings) {
    if (is_blank(subheading.title)) {
      continue;  // a link without text
    }
    // The anchor goes into an attribute in double quotes, so its quotes are escaped as well.
    sub_items += "<li><a href=\"" + file + "#" + escape_xml_attribute(subheading.anchor) + "\">" +
                 escape_xml_text(subheading.title) + "</a></li>\n";
  }
  if (!sub_items.empty()) {
    item += "<ul>\n" + sub_items + "</ul>\n";
  }
  return item + "</li>\n";
}

std::string contents_page_xhtml(const std::vector<EpubChapter>& chapters, const std::string& label,
                                const std::string& book_title, const PageFrame& frame) {
  std::string page = page_head(document_title(label, book_title), frame);
  page += "<body><h1>" + escape_xml_text(label) + "</h1>\n<ul>\n";
  // Skipped chapters still advance i, which keeps i + 1 equal to the number export_epub gives the
  // page.
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    if (chapters[i].in_toc && !is_blank(chapters[i].title)) {
      page += contents_item(chapters[i], i + 1);
    }
  }
  return page + "</ul>\n</body>\n</html>";
}

std::string chapter_page(const EpubChapter& chapter, const std::string& book_title, const PageFrame& frame) {
  std::string page = page_head(document_title(chapter.title, book_title), frame);
  // The fixed markup added below is at most 31 characters: 6 for the body tag, 10 for the h1 pair
  // with its line break and 15 for the ending. Escaping can lengthen the title; the string then
  // simply grows.
  page.reserve(page.size() + chapter.xhtml.size() + chapter.title.size() + 32);
  page += "<body>";
  if (chapter.show_title) {
    page += "<h1>" + escape_xml_text(chapter.title) + "</h1>\n";
  }
  // The body is markup already, so escaping it would show its tags as text. Only characters that
  // XML does not allow are taken out, since one of them makes the whole page unparsable.
  page += without_forbidden_xml_characters(chapter.xhtml);
  return page + "</body>\n</html>";
}

EpubNavigationEntry chapter_navigation(const EpubChapter& chapter, std::size_t number) {
  const std::string file = chapter_file_name(number);
  if (!chapter.in_toc) {
    // The page still needs an entry for add_page. Its blank title makes the writer pass it over in
    // both navigation documents, while the page keeps its place in the reading order.
    return {file, "", {}};
  }
  EpubNavigationEntry entry{file, chapter.title, {}};
  for (const EpubSubheading& subheading : chapter.subheadings) {
    // The anchor stays unescaped here, unlike in contents_item: the writer escapes the whole
    // target, and escaping twice would change the link.
    entry.children.push_back({file + "#" + subheading.anchor, subheading.title, {}});
  }
  return entry;
}

void set_metadata(EpubWriter& writer, const EpubMetadata& metadata) {
  // Blank values are left out: an empty element makes the package document invalid.
  const auto shown = [](const std::optional<std::string>& value) { return value && !is_blank(*value); };
  if (shown(metadata.author)) {
    writer.add_author(*metadata.author);
  }
  if (shown(metadata.language)) {
    writer.add_language(*metadata.language);
  }
  if (shown(metadata.description)) {
    writer.set_description(*metadata.description);
  }
  for (const std::string& keyword : metadata.keywords) {
    if (!is_blank(keyword)) {
      writer.add_subject(keyword);
    }
  }
  // Other text is dropped, because the writer puts "urn:uuid:" in front of the identifier. Without
  // one the writer draws a random UUID.
  if (metadata.identifier) {
    if (const auto uuid = parse_uuid(*metadata.identifier)) {
      writer.set_identifier(*uuid);
    }
  }
  if (shown(metadata.license)) {
    writer.set_license(*metadata.license);
  }
  // The writer appends a midnight time to this value, so it has to be a bare date.
  if (metadata.published_at) {
    if (const auto date = parse_publication_date(*metadata.published_at)) {
      writer.set_publication_date(*date);
    }
  }
}

}  // namespace

std::variant<std::vector<std::uint8_t>, std::string> export_epub(
    const std::string& title, std::vector<EpubChapter> chapters, std::optional<EpubMetadata> metadata,
    std::optional<std::vector<std::uint8_t>> cover_png, std::optional<EpubLabels> labels,
    std::optional<std::string> stylesheet, std::optional<std::vector<EpubResource>> resources, bool contents_page) {
  try {
    EpubWriter writer;
    // Without a title the writer leaves out dc:title and names its navigation document after the
    // first entry that has text.
    if (!is_blank(title)) {
      writer.set_title(title);
    }
    if (metadata) {
      set_metadata(writer, *metadata);
    }
    if (cover_png) {
      writer.set_cover_image("cover.png", *cover_png, "image/png");
    }
    if (resources) {
      for (const EpubResource& resource : *resources) {
        writer.add_resource(resource.name, resource.bytes, resource.mime);
      }
    }
    PageFrame frame;
    // The frame must be complete before the first add_page, since each page's text is built with
    // the link and language already in it.
    if (stylesheet) {
      writer.set_stylesheet(*stylesheet);
      frame.link = stylesheet_link;
    }
    if (metadata && metadata->language && !is_blank(*metadata->language)) {
      frame.language_attributes = xml_language_attributes(*metadata->language);
    }
    const EpubLabels contents_labels = labels ? *labels : EpubLabels::defaults();
    const std::string& label = contents_labels.table_of_contents;
    // The navigation document needs an entry: without any, the contents page stays as the book's entry.
    const bool listed = std::any_of(chapters.begin(), chapters.end(), [](const EpubChapter& chapter) {
      return chapter.in_toc && !is_blank(chapter.title);
    });
    // With contents_page false and a single chapter that has in_toc false, listed is false and the
    // page is written all the same.
    if (contents_page || !listed) {
      writer.add_page("toc.xhtml", contents_page_xhtml(chapters, label, title, frame), {"toc.xhtml", label, {}},
                      EpubReferenceType::toc);
    }
    for (std::size_t i = 0; i < chapters.size(); ++i) {
      writer.add_page(chapter_file_name(i + 1), chapter_page(chapters[i], title, frame),
                      chapter_navigation(chapters[i], i + 1), EpubReferenceType::text);
    }
    const std::vector<std::uint8_t> archive = writer.generate();

    std::string extra_metadata;
    std::optional<std::string> subtitle;
    if (metadata) {
      extra_metadata = extra_metadata_xml(*metadata);
      if (metadata->subtitle) {
        // The trimmed view points into the metadata, so it is copied into a string of its own. A
        // subtitle of white space alone counts as none.
        if (const std::string_view trimmed = trim_white_space(*metadata->subtitle); !trimmed.empty()) {
          subtitle = std::string(trimmed);
        }
      }
    }
    return rewrite_opf(archive, extra_metadata, subtitle);
  } catch (const EpubError& error) {
    return std::string(error.what());
  } catch (const ZipError& error) {
    return std::string(error.what());
  }
}

}  // namespace fabulanos
