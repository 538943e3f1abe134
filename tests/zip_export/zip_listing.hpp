#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fabulanos {

// An archive's entries as its central directory records them, for checking header fields that
// ZIP readers hide.
struct ZipListingEntry {
  std::string name;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint16_t dos_time = 0;
  std::uint16_t dos_date = 0;
  std::uint32_t crc = 0;
  std::uint32_t compressed_size = 0;
  std::uint32_t size = 0;
  std::uint16_t central_extra_length = 0;
  std::uint16_t local_extra_length = 0;
  std::uint32_t local_header_offset = 0;
  std::uint32_t data_offset = 0;  // where the entry's data begins in the archive
};

// Throws std::runtime_error when the archive is not laid out as a plain ZIP file without comment.
std::vector<ZipListingEntry> list_zip(std::span<const std::uint8_t> archive);

// Runs a shell command; answers its exit status and fills `output` with what it printed.
int run_command(const std::string& command, std::string& output);

// A file holding `bytes` for an outside tool to read, removed with the object.
class TemporaryFile {
 public:
  TemporaryFile(std::span<const std::uint8_t> bytes, const std::string& suffix);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Whether an outside tool is on PATH.
bool tool_exists(const std::string& name);

}  // namespace fabulanos
