#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fabulanos {

// A page's entry in the book's navigation. Entries whose title is blank are left out, with their
// children: a reader cannot show a link without text.
struct EpubNavigationEntry {
  std::string target;  // file name, with "#" and an element id for a place inside it
  std::string title;
  std::vector<EpubNavigationEntry> children;
};

enum class EpubReferenceType { toc, text };

// Assembles an EPUB 3.0 archive in memory: the mimetype entry first and stored, the container
// file, the package document "OEBPS/content.opf", the navigation document and an NCX, then the
// book's files, all in the content folder OEBPS beside the package document. Texts are handed
// over raw; the writer escapes what it writes into its own documents.
//
// The package document's metadata holds, in this order: the identifier, the title as the first
// <dc:title> (an opening tag without attributes), the authors, the languages, the description,
// the subjects, the rights, the date, the modification time and the cover. Authors and languages
// get ids "epub-creator-<n>" from one counter; "</metadata>" stands alone on its line.
class EpubWriter {
 public:
  // Metadata. Without a language the book's language is "und" (undetermined), as a package must
  // name one; without an identifier the writer makes a random UUID.
  void set_title(std::string title);
  void add_author(std::string author);
  void add_language(std::string language);
  void set_description(std::string description);
  void add_subject(std::string subject);
  void set_license(std::string license);
  void set_identifier(std::string uuid);        // lower case with hyphens
  void set_publication_date(std::string date);  // "YYYY-MM-DD", written as that day at 00:00:00 UTC

  // Files of the book. `bytes` and `css` are read only by generate(): they must stay alive and
  // unchanged until then. Resource names are checked by generate().
  void set_cover_image(std::string name, std::span<const std::uint8_t> bytes, std::string media_type);
  void add_resource(std::string name, std::span<const std::uint8_t> bytes, std::string media_type);
  void set_stylesheet(std::string_view css);  // stored as "stylesheet.css"

  // Pages, in reading order.
  void add_page(std::string file_name, std::string content, EpubNavigationEntry navigation,
                EpubReferenceType reference_type);

  // The archive's bytes. Throws EpubError for a resource name that would leave the content folder
  // (absolute, with "..", "." or empty components, with a backslash or a NUL) or that another file
  // of the book already has; throws ZipError when the archive cannot be written.
  std::vector<std::uint8_t> generate() const;

 private:
  struct File {
    std::string name;
    std::span<const std::uint8_t> bytes;
    std::string media_type;
  };

  struct Page {
    std::string file_name;
    std::string content;
    EpubNavigationEntry navigation;
    EpubReferenceType reference_type;
  };

  std::string package_document(const std::string& identifier) const;
  std::string navigation_document() const;
  std::string ncx_document(const std::string& identifier) const;
  void check_resource_names() const;

  std::optional<std::string> title_;
  std::vector<std::string> authors_;
  std::vector<std::string> languages_;
  std::optional<std::string> description_;
  std::vector<std::string> subjects_;
  std::optional<std::string> license_;
  std::optional<std::string> identifier_;
  std::optional<std::string> publication_date_;
  std::optional<File> cover_;
  std::vector<File> resources_;
  std::optional<std::string_view> stylesheet_;
  std::vector<Page> pages_;
};

}  // namespace fabulanos
