/*
 * Reads the headers of a ZIP archive held in memory and lets tests hand files to command-line
 * tools. Parsing starts from the back: the end record in the last 22 bytes leads to the central
 * directory, and each entry there leads to its local header. For outside tools, TemporaryFile puts
 * bytes on disk, and run_command() runs the tool and collects what it prints.
 */
#include "zip_listing.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fabulanos {
namespace {

std::uint32_t read_le(std::span<const std::uint8_t> bytes, std::size_t at, int width) {
  if (at + width > bytes.size()) {
    throw std::runtime_error("archive ends inside a header");
  }
  std::uint32_t value = 0;
  // Goes from the highest byte down: 50 4b 05 06 in the archive becomes 0x06054b50.
  for (int i = width - 1; i >= 0; --i) {
    value = value << 8 | bytes[at + i];
  }
  return value;
}

}  // namespace

std::vector<ZipListingEntry> list_zip(std::span<const std::uint8_t> archive) {
  // Needed before the subtraction below, which would wrap round on a shorter archive.
  if (archive.size() < 22) {
    throw std::runtime_error("no end record");
  }
  const std::size_t end_record = archive.size() - 22;
  if (read_le(archive, end_record, 4) != 0x06054b50) {
    throw std::runtime_error("no end record at the end");
  }
  const std::uint32_t count = read_le(archive, end_record + 10, 2);
  std::size_t at = read_le(archive, end_record + 16, 4);
  std::vector<ZipListingEntry> entries;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (read_le(archive, at, 4) != 0x02014b50) {
      throw std::runtime_error("bad central directory entry");
    }
    ZipListingEntry entry;
    entry.flags = static_cast<std::uint16_t>(read_le(archive, at + 8, 2));
    entry.method = static_cast<std::uint16_t>(read_le(archive, at + 10, 2));
    entry.dos_time = static_cast<std::uint16_t>(read_le(archive, at + 12, 2));
    entry.dos_date = static_cast<std::uint16_t>(read_le(archive, at + 14, 2));
    entry.crc = read_le(archive, at + 16, 4);
    entry.compressed_size = read_le(archive, at + 20, 4);
    entry.size = read_le(archive, at + 24, 4);
    const std::uint32_t name_length = read_le(archive, at + 28, 2);
    entry.central_extra_length = static_cast<std::uint16_t>(read_le(archive, at + 30, 2));
    const std::uint32_t comment_length = read_le(archive, at + 32, 2);
    entry.local_header_offset = read_le(archive, at + 42, 4);
    entry.name.assign(reinterpret_cast<const char*>(archive.data()) + at + 46, name_length);
    const std::size_t local = entry.local_header_offset;
    if (read_le(archive, local, 4) != 0x04034b50) {
      throw std::runtime_error("bad local header");
    }
    // The name and extra lengths used for the data offset come from the local header, as its extra
    // field may differ from the central one. A header at 0 with a 5-byte name and no extra field
    // puts the data at 0 + 30 + 5 = 35.
    entry.local_extra_length = static_cast<std::uint16_t>(read_le(archive, local + 28, 2));
    entry.data_offset =
        static_cast<std::uint32_t>(local + 30 + read_le(archive, local + 26, 2) + entry.local_extra_length);
    entries.push_back(entry);
    at += 46 + name_length + entry.central_extra_length + comment_length;
  }
  return entries;
}

int run_command(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    return -1;
  }
  std::array<char, 4096> buffer;
  std::size_t read;
  // Reads to the end before pclose(), so the command is not held up or stopped by a full or closed
  // pipe.
  while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    output.append(buffer.data(), read);
  }
  const int status = pclose(pipe);
  // A command killed by a signal has no exit status and gives -1, as does a failure to open the
  // pipe.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TemporaryFile::TemporaryFile(std::span<const std::uint8_t> bytes, const std::string& suffix) {
  path_ = (std::filesystem::temp_directory_path() / ("fabulanos-test-XXXXXX" + suffix)).string();
  // mkstemps() needs the six X's right before the suffix, whose length it is told, and writes the
  // name it chose into path_.
  const int descriptor = mkstemps(path_.data(), static_cast<int>(suffix.size()));
  if (descriptor < 0) {
    throw std::runtime_error("cannot create a temporary file");
  }
  FILE* file = fdopen(descriptor, "wb");
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  std::fclose(file);
  if (!written) {
    throw std::runtime_error("cannot write a temporary file");
  }
}

TemporaryFile::~TemporaryFile() { std::remove(path_.c_str()); }

bool tool_exists(const std::string& name) {
  std::string output;
  return run_command("command -v " + name, output) == 0;
}

}  // namespace fabulanos
