#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fabulanos {

// The book as the front end wants it packaged: pages as ready-made XHTML fragments, metadata,
// cover, labels and further files. Field order is the wire order of each record's array form.

// A sub-entry under a page's table-of-contents entry, linking to an element of the page.
struct EpubSubheading {
  std::string title;
  std::string anchor;  // the element's id, written after "#"
};

// One page of the book.
struct EpubChapter {
  std::string title;
  std::string xhtml;  // the page body's markup, inserted as it is
  bool in_toc = true;
  bool show_title = true;
  std::vector<EpubSubheading> subheadings;
};

// A further person of the book; the role "translator" or "illustrator", anything else an author.
struct EpubContributor {
  std::string name;
  std::string role;
};

struct EpubMetadata {
  std::optional<std::string> author;
  std::optional<std::string> subtitle;
  std::optional<std::string> language;
  std::optional<std::string> description;
  std::vector<std::string> keywords;
  std::optional<std::string> published_at;  // year-month-day; any other text is passed over
  std::optional<std::string> license;
  std::optional<std::string> identifier;  // taken only when it is a UUID
  std::optional<std::string> isbn;
  std::optional<std::string> publisher;
  std::vector<EpubContributor> contributors;
  std::optional<std::string> series;
  std::optional<double> series_index;
};

// Words the packager itself writes into the book.
struct EpubLabels {
  std::string table_of_contents;

  // The labels of a request that sends none.
  static EpubLabels defaults() { return {"Sumário"}; }
};

// A further file of the book (a font, a picture), stored beside the pages under its name.
struct EpubResource {
  std::string name;
  std::string mime;
  std::vector<std::uint8_t> bytes;
};

}  // namespace fabulanos
