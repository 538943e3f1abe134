/*
 * Collects the parts of a book through setters and add calls, then writes them as an EPUB archive
 * in generate(). That method checks the resource names, settles the identifier, builds the package
 * document and the two navigation documents from the same page list, and adds everything to a ZIP.
 * The order of the add_page calls decides the reading order, the navigation order and the page
 * ids. Text is escaped here when it enters a document, so callers pass it raw, except for page
 * content, which is stored as given.
 */
#include "epub_export/epub_writer.hpp"

#include <chrono>
#include <ctime>
#include <set>

#include "epub_export/epub_error.hpp"
#include "epub_export/uuid_text.hpp"
#include "epub_export/xml_text.hpp"
#include "zip_export.hpp"

namespace fabulanos {
namespace {

// Put before archive entry names only. Links and manifest entries are relative to the package
// document, which lies in this folder: the archive's "OEBPS/cover.png" is "cover.png" in the
// manifest.
constexpr std::string_view content_folder = "OEBPS/";
// The container document below spells out the full path "OEBPS/content.opf", so folder and name
// can only change together with it.
constexpr std::string_view package_document_name = "content.opf";
constexpr std::string_view navigation_document_name = "nav.xhtml";
constexpr std::string_view ncx_document_name = "toc.ncx";
// The pages built by export_epub link to this very name.
constexpr std::string_view stylesheet_name = "stylesheet.css";

constexpr std::string_view container_document =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
    "  <rootfiles>\n"
    "    <rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>\n"
    "  </rootfiles>\n"
    "</container>\n";

// Pictures, fonts and media are compressed already: deflating them again costs time for nothing.
bool is_compressed_media(std::string_view media_type) {
  static constexpr std::string_view compressed[] = {
      "image/png", "image/jpeg", "image/gif", "image/webp", "font/woff", "font/woff2", "application/font-woff"};
  // The match is exact: "image/svg+xml" and "font/ttf" are not in the list and get deflated, which
  // suits them because they are not compressed. A type missing here costs time or space but leaves
  // the file correct.
  for (const std::string_view type : compressed) {
    if (media_type == type) {
      return true;
    }
  }
  return media_type.starts_with("audio/") || media_type.starts_with("video/");
}

ZipCompression compression_for(std::string_view media_type) {
  return is_compressed_media(media_type) ? ZipCompression::stored : ZipCompression::deflated;
}

std::string modification_time() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  // gmtime_r fills the local struct, where gmtime would use a buffer shared between threads.
  gmtime_r(&now, &utc);
  char text[32];
  // The result is 20 characters for a four-digit year, in UTC with a closing Z, the form EPUB 3
  // demands for dcterms:modified.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Whether a resource name stays inside the content folder: relative, without empty, "." or ".."
// components, without backslashes (a folder separator to some readers) and NUL characters.
bool stays_inside_content_folder(std::string_view name) {
  if (name.empty() || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    // Without a further slash the count is npos, which takes the rest of the name. "fonts/a.ttf"
    // gives "fonts" and then "a.ttf", while "/a", "a//b" and "a/" each yield an empty component
    // and are refused.
    const std::string_view component = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (component.empty() || component == "." || component == "..") {
      return false;
    }
    if (slash == std::string_view::npos) {
      return true;
    }
    // After a closing slash start equals the length of the name; substr allows that and returns an
    // empty view, which the next round refuses.
    start = slash + 1;
  }
}

// A name as the error texts show it; a NUL would end the text.
std::string shown_name(std::string_view name) {
  std::string shown;
  for (const char c : name) {
    shown += c == '\0' ? std::string("\\0") : std::string(1, c);
  }
  return shown;
}

// The id and properties are written unescaped, so pass only fixed or generated text for them.
// Names and media types can come from the request and are escaped.
std::string item(std::string_view id, std::string_view href, std::string_view media_type,
                 std::string_view properties = {}) {
  std::string line = "    <item id=\"" + std::string(id) + "\" href=\"" + escape_xml_attribute(href) +
                     "\" media-type=\"" + escape_xml_attribute(media_type) + "\"";
  if (!properties.empty()) {
    line += " properties=\"" + std::string(properties) + "\"";
  }
  return line + "/>\n";
}

std::string_view reference_type_name(EpubReferenceType type) { return type == EpubReferenceType::toc ? "toc" : "text"; }

// Calls itself for the children. A blank title drops the entry together with its children, since a
// link without text is invalid in the navigation document.
void append_navigation_items(std::string& out, const std::vector<EpubNavigationEntry>& entries) {
  for (const EpubNavigationEntry& entry : entries) {
    if (is_blank(entry.title)) {
      continue;
    }
    out += "<li><a href=\"" + escape_xml_attribute(entry.target) + "\">" + escape_xml_text(entry.title) + "</a>";
    // Looks ahead for a child with text, because an ol element without items is invalid.
    bool has_children = false;
    for (const EpubNavigationEntry& child : entry.children) {
      has_children = has_children || !is_blank(child.title);
    }
    if (has_children) {
      out += "\n<ol>\n";
      append_navigation_items(out, entry.children);
      out += "</ol>\n";
    }
    out += "</li>\n";
  }
}

// The counter is passed by reference through the recursion, so ids stay unique and the play order
// follows the document. A chapter with two subheadings takes 1, 2 and 3, and the next chapter
// takes 4.
void append_navigation_points(std::string& out, const std::vector<EpubNavigationEntry>& entries,
                              std::size_t& play_order) {
  for (const EpubNavigationEntry& entry : entries) {
    if (is_blank(entry.title)) {
      continue;
    }
    const std::string order = std::to_string(++play_order);
    out += "<navPoint id=\"navpoint-" + order + "\" playOrder=\"" + order + "\"><navLabel><text>" +
           escape_xml_text(entry.title) + "</text></navLabel><content src=\"" + escape_xml_attribute(entry.target) +
           "\"/>\n";
    // Runs before the closing tag, since the NCX nests child points inside their parent.
    append_navigation_points(out, entry.children, play_order);
    out += "</navPoint>\n";
  }
}

}  // namespace

void EpubWriter::set_title(std::string title) { title_ = std::move(title); }

void EpubWriter::add_author(std::string author) { authors_.push_back(std::move(author)); }

void EpubWriter::add_language(std::string language) { languages_.push_back(std::move(language)); }

void EpubWriter::set_description(std::string description) { description_ = std::move(description); }

void EpubWriter::add_subject(std::string subject) { subjects_.push_back(std::move(subject)); }

void EpubWriter::set_license(std::string license) { license_ = std::move(license); }

// Expects the bare UUID; both documents that use it add "urn:uuid:" themselves.
void EpubWriter::set_identifier(std::string uuid) { identifier_ = std::move(uuid); }

// Expects a date without a time, because package_document appends one.
void EpubWriter::set_publication_date(std::string date) { publication_date_ = std::move(date); }

// A book has one cover, so a second call replaces the first. The bytes come as a span and must
// stay alive until generate() has run.
void EpubWriter::set_cover_image(std::string name, std::span<const std::uint8_t> bytes, std::string media_type) {
  cover_ = File{std::move(name), bytes, std::move(media_type)};
}

void EpubWriter::add_resource(std::string name, std::span<const std::uint8_t> bytes, std::string media_type) {
  resources_.push_back(File{std::move(name), bytes, std::move(media_type)});
}

void EpubWriter::set_stylesheet(std::string_view css) { stylesheet_ = css; }

// Pages keep the order of these calls. The navigation entry is required even for an unlisted page,
// which passes a blank title.
void EpubWriter::add_page(std::string file_name, std::string content, EpubNavigationEntry navigation,
                          EpubReferenceType reference_type) {
  pages_.push_back(Page{std::move(file_name), std::move(content), std::move(navigation), reference_type});
}

void EpubWriter::check_resource_names() const {
  // A resource must not take the place of another file of the book; nor may it end like the
  // package document, which the rewrite after this writer finds by that ending.
  std::set<std::string_view> taken = {package_document_name, navigation_document_name, ncx_document_name};
  // Names of optional parts are reserved only when the part exists: a book without a stylesheet
  // may have a resource called "stylesheet.css".
  if (cover_) {
    taken.insert(cover_->name);
  }
  if (stylesheet_) {
    taken.insert(stylesheet_name);
  }
  for (const Page& page : pages_) {
    taken.insert(page.file_name);
  }
  for (const File& resource : resources_) {
    if (!stays_inside_content_folder(resource.name)) {
      throw EpubError("resource name not allowed in an EPUB: " + shown_name(resource.name));
    }
    // The insert both tests and reserves the name, so two resources of the same name clash as
    // well. The ending test also refuses names that equal no reserved one, such as
    // "old/content.opf".
    if (resource.name.ends_with(package_document_name) || !taken.insert(resource.name).second) {
      throw EpubError("resource name already used in the EPUB: " + shown_name(resource.name));
    }
  }
}

std::string EpubWriter::package_document(const std::string& identifier) const {
  std::string opf =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"pub-id\">\n"
      "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n";
  // The package element's unique-identifier attribute points to this id, so the two must stay the
  // same.
  opf += "    <dc:identifier id=\"pub-id\">urn:uuid:" + escape_xml_text(identifier) + "</dc:identifier>\n";
  if (title_) {
    opf += "    <dc:title>" + escape_xml_text(*title_) + "</dc:title>\n";
  }
  // Authors and languages share this counter, which keeps their ids distinct: with one author, the
  // first language gets "epub-creator-2".
  std::size_t creator_ids = 0;
  for (const std::string& author : authors_) {
    const std::string id = "epub-creator-" + std::to_string(++creator_ids);
    opf += "    <dc:creator id=\"" + id + "\">" + escape_xml_text(author) + "</dc:creator>\n";
    // Marks the creator with the MARC relator code for an author, tied to the element by its id.
    opf += "    <meta refines=\"#" + id + "\" property=\"role\" scheme=\"marc:relators\">aut</meta>\n";
  }
  // A package document must have a language, and "und" is the standard code for an undetermined
  // one. It applies here only; the navigation document then has no language attributes.
  const std::vector<std::string> undetermined = {"und"};
  for (const std::string& language : languages_.empty() ? undetermined : languages_) {
    const std::string id = "epub-creator-" + std::to_string(++creator_ids);
    opf += "    <dc:language id=\"" + id + "\">" + escape_xml_text(language) + "</dc:language>\n";
  }
  if (description_) {
    opf += "    <dc:description>" + escape_xml_text(*description_) + "</dc:description>\n";
  }
  for (const std::string& subject : subjects_) {
    opf += "    <dc:subject>" + escape_xml_text(subject) + "</dc:subject>\n";
  }
  if (license_) {
    opf += "    <dc:rights>" + escape_xml_text(*license_) + "</dc:rights>\n";
  }
  if (publication_date_) {
    opf += "    <dc:date>" + escape_xml_text(*publication_date_) + "T00:00:00Z</dc:date>\n";
  }
  // Takes the current time, so the same book exported at another moment gives different bytes.
  opf += "    <meta property=\"dcterms:modified\">" + modification_time() + "</meta>\n";
  if (cover_) {
    // This is the EPUB 2 way to name the cover. Its content must equal the manifest id below,
    // where the "cover-image" property serves EPUB 3 readers.
    opf += "    <meta name=\"cover\" content=\"cover-image\"/>\n";
  }
  opf += "</metadata>\n  <manifest>\n";
  opf += item("nav", navigation_document_name, "application/xhtml+xml", "nav");
  opf += item("ncx", ncx_document_name, "application/x-dtbncx+xml");
  if (cover_) {
    opf += item("cover-image", cover_->name, cover_->media_type, "cover-image");
  }
  for (std::size_t i = 0; i < resources_.size(); ++i) {
    // Ids are numbered rather than taken from the names, since a name may hold characters such as
    // "/" that an XML id cannot.
    opf += item("resource-" + std::to_string(i + 1), resources_[i].name, resources_[i].media_type);
  }
  if (stylesheet_) {
    opf += item("stylesheet", stylesheet_name, "text/css");
  }
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    opf += item("page-" + std::to_string(i + 1), pages_[i].file_name, "application/xhtml+xml");
  }
  // The toc attribute refers to the NCX by its manifest id, and the itemrefs repeat the page ids
  // numbered above. Unlisted pages are in the spine too.
  opf += "  </manifest>\n  <spine toc=\"ncx\">\n";
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    opf += "    <itemref idref=\"page-" + std::to_string(i + 1) + "\"/>\n";
  }
  opf += "  </spine>\n";
  // A guide element needs at least one reference, so it is left out when there are no pages.
  if (!pages_.empty()) {
    opf += "  <guide>\n";
    for (const Page& page : pages_) {
      opf += "    <reference type=\"" + std::string(reference_type_name(page.reference_type)) + "\"";
      if (!is_blank(page.navigation.title)) {
        opf += " title=\"" + escape_xml_attribute(page.navigation.title) + "\"";
      }
      opf += " href=\"" + escape_xml_attribute(page.file_name) + "\"/>\n";
    }
    opf += "  </guide>\n";
  }
  return opf + "</package>\n";
}

std::string EpubWriter::navigation_document() const {
  std::vector<EpubNavigationEntry> entries;
  for (const Page& page : pages_) {
    entries.push_back(page.navigation);
  }
  // The document needs a title; a book without one lends the first entry's.
  std::string title = title_ ? *title_ : "";
  // The test comes before the assignment, so the book's own title is kept. With no title and
  // entries "" and "One", the loop goes on to "One" and stops there.
  for (const EpubNavigationEntry& entry : entries) {
    if (!is_blank(title)) {
      break;
    }
    title = entry.title;
  }
  std::string nav =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE html>\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\"" +
      (languages_.empty() ? std::string() : xml_language_attributes(languages_.front())) +
      ">\n"
      "<head>\n<title>" +
      escape_xml_text(title) +
      "</title>\n</head>\n<body>\n"
      "<nav epub:type=\"toc\" id=\"toc\">\n<ol>\n";
  append_navigation_items(nav, entries);
  return nav + "</ol>\n</nav>\n</body>\n</html>\n";
}

std::string EpubWriter::ncx_document(const std::string& identifier) const {
  std::vector<EpubNavigationEntry> entries;
  bool nested = false;
  for (const Page& page : pages_) {
    entries.push_back(page.navigation);
    // One page with child entries makes the declared depth 2, matching the chapters and
    // subheadings that chapter_navigation builds; otherwise it is 1.
    nested = nested || !page.navigation.children.empty();
  }
  // The dtb:uid value must equal the package document's dc:identifier, which is why the identifier
  // is passed in.
  std::string ncx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\">\n"
      "<head>\n"
      "<meta name=\"dtb:uid\" content=\"urn:uuid:" +
      escape_xml_attribute(identifier) +
      "\"/>\n"
      "<meta name=\"dtb:depth\" content=\"" +
      (nested ? "2" : "1") +
      "\"/>\n"
      "<meta name=\"dtb:totalPageCount\" content=\"0\"/>\n"
      "<meta name=\"dtb:maxPageNumber\" content=\"0\"/>\n"
      "</head>\n"
      "<docTitle><text>" +
      escape_xml_text(title_ ? *title_ : "") + "</text></docTitle>\n<navMap>\n";
  std::size_t play_order = 0;
  append_navigation_points(ncx, entries, play_order);
  return ncx + "</navMap>\n</ncx>\n";
}

std::vector<std::uint8_t> EpubWriter::generate() const {
  // Comes first, so a refused name throws before any document or archive is built.
  check_resource_names();
  // Drawn once and handed to both documents; drawing it in each would make them disagree. Without
  // a set identifier, each call to generate() gives the book a new one.
  const std::string identifier = identifier_ ? *identifier_ : random_uuid();
  const std::string opf = package_document(identifier);
  const std::string nav = navigation_document();
  const std::string ncx = ncx_document(identifier);
  const auto in_content_folder = [](std::string_view name) { return std::string(content_folder) + std::string(name); };

  ZipArchiveWriter archive;
  // The EPUB container format requires this entry to be first and uncompressed, so that a program
  // can recognize the file from its opening bytes.
  archive.add("mimetype", std::string_view("application/epub+zip"), ZipCompression::stored);
  archive.add("META-INF/container.xml", container_document, ZipCompression::deflated);
  archive.add(in_content_folder(package_document_name), opf, ZipCompression::deflated);
  archive.add(in_content_folder(navigation_document_name), nav, ZipCompression::deflated);
  archive.add(in_content_folder(ncx_document_name), ncx, ZipCompression::deflated);
  if (cover_) {
    archive.add(in_content_folder(cover_->name), cover_->bytes, compression_for(cover_->media_type));
  }
  for (const File& resource : resources_) {
    archive.add(in_content_folder(resource.name), resource.bytes, compression_for(resource.media_type));
  }
  if (stylesheet_) {
    archive.add(in_content_folder(stylesheet_name), *stylesheet_, ZipCompression::deflated);
  }
  for (const Page& page : pages_) {
    archive.add(in_content_folder(page.file_name), page.content, ZipCompression::deflated);
  }
  return archive.finish();
}

}  // namespace fabulanos
