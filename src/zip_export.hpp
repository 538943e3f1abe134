#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "command_args/decode_command_argument.hpp"

namespace fabulanos {

// One file of a ZIP archive built by build_zip: its path inside the archive ("word/document.xml",
// used exactly as sent) and its text, stored as its UTF-8 bytes.
struct ZipEntry {
  std::string name;
  std::string content;
};

template <>
struct RecordDescription<ZipEntry> {
  static constexpr std::string_view name = "ZipEntry";
  static constexpr auto fields =
      std::tuple{required_field("name", &ZipEntry::name), required_field("content", &ZipEntry::content)};
};

// The `entries` argument of build_zip. Throws CommandArgsError.
std::vector<ZipEntry> decode_build_zip_arguments(const CommandArgs& args);

// The archive's bytes: one deflated file entry per element, in list order, each dated
// 1980-01-01 00:00:00 so that the same entries always give the same bytes; or the ZIP writer's
// error text. Pure: reads and writes no file.
std::variant<std::vector<std::uint8_t>, std::string> build_zip(const std::vector<ZipEntry>& entries);

// In-memory ZIP archives, for the book builders.

// A ZIP writer or reader failed; what() is the writer's or reader's own text.
class ZipError : public std::runtime_error {
 public:
  explicit ZipError(const std::string& message) : std::runtime_error(message) {}
};

enum class ZipCompression { stored, deflated };

class ZipArchiveReader;

// Builds an archive in memory. Every entry is dated 1980-01-01 00:00:00; deflated entries use
// level 6, cut into pieces that up to `deflating_threads` threads deflate side by side, so that one long entry
// is spread over them too (the bytes are the same for any number). Names are compared byte for byte: a second
// entry of the same name is refused.
class ZipArchiveWriter {
 public:
  static std::size_t default_deflating_threads();
  explicit ZipArchiveWriter(std::size_t deflating_threads = default_deflating_threads());
  ~ZipArchiveWriter();  // discards an archive that was not finished
  ZipArchiveWriter(const ZipArchiveWriter&) = delete;
  ZipArchiveWriter& operator=(const ZipArchiveWriter&) = delete;

  // Adds a file entry after the ones before. `data` is read only by finish(): it must stay alive
  // and unchanged until then.
  void add(std::string_view name, std::span<const std::uint8_t> data, ZipCompression compression);
  void add(std::string_view name, std::string_view data, ZipCompression compression);

  // Adds entry `index` of `source` unchanged: its compressed data, method, checksum, sizes, date
  // and attributes. `source` must stay alive until finish().
  void copy_raw(const ZipArchiveReader& source, std::size_t index);

  // The archive's bytes: entries, central directory and end record. An archive without entries
  // is the end record alone. Call once.
  std::vector<std::uint8_t> finish();

 private:
  struct Archive;
  std::unique_ptr<Archive> archive_;
};

// Reads an archive held in memory. `archive` must stay alive as long as the reader.
class ZipArchiveReader {
 public:
  explicit ZipArchiveReader(std::span<const std::uint8_t> archive);
  ~ZipArchiveReader();
  ZipArchiveReader(const ZipArchiveReader&) = delete;
  ZipArchiveReader& operator=(const ZipArchiveReader&) = delete;

  std::size_t entry_count() const;
  // The entry's name as stored, without decompressing anything.
  std::string entry_name(std::size_t index) const;
  // The entry's data, decompressed, its checksum verified.
  std::string read_entry(std::size_t index) const;

 private:
  friend class ZipArchiveWriter;
  struct Archive;
  std::unique_ptr<Archive> archive_;
};

}  // namespace fabulanos
