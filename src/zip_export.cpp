/*
 * Reads and writes ZIP archives in memory through libzip, and turns a list of named texts into one
 * archive for a command. A writer takes entries one by one, holds the deflated ones as views of
 * the caller's bytes, and compresses them together in finish, just before libzip lays the archive
 * out in a buffer whose contents are returned. Entries copied from a reader travel in their
 * compressed form. Names pass through one shared set, which refuses duplicates and tells finish
 * whether there is anything to write. Failures reported by libzip surface as ZipError, which
 * build_zip turns into text.
 */
#include "zip_export.hpp"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <unordered_set>

#include "deflate_in_pieces.hpp"

namespace fabulanos {
namespace {

// DOS date and time fields of 1980-01-01 00:00:00, the earliest the ZIP format holds.
constexpr zip_uint16_t earliest_dos_date = 0x0021;
// Midnight packs to zero. In the date above, year 0 stands for 1980, the month sits at bit 5 and
// the day below it: (1 << 5) | 1 = 0x21.
constexpr zip_uint16_t earliest_dos_time = 0x0000;
// Set on deflated entries by add; deflate_entries does not pass it to deflate_in_pieces.
constexpr zip_uint32_t deflate_level = 6;
// The largest size an entry records without the ZIP64 extension, which these archives never use.
constexpr std::uint64_t largest_entry_size = 0xffffffffULL;
constexpr std::size_t largest_name_size = 0xffff;

// The end-of-central-directory record of an archive without entries.
std::vector<std::uint8_t> empty_archive() {
  std::vector<std::uint8_t> record(22, 0);
  record[0] = 'P';
  record[1] = 'K';
  record[2] = 5;
  record[3] = 6;
  return record;
}

// The text belongs to the error, so it is copied into a string here; callers take it before they
// call zip_error_fini.
std::string error_text(zip_error_t* error) { return zip_error_strerror(error); }

}  // namespace

struct ZipArchiveReader::Archive {
  zip_t* archive = nullptr;

  // The pointer is still null when the reader's constructor throws before the open succeeds.
  // Discarding frees the archive without writing anything.
  ~Archive() {
    if (archive != nullptr) {
      zip_discard(archive);
    }
  }
};

// The bytes are neither copied nor freed by libzip (the 0 argument), which is why the span must
// outlive the reader. ZIP_CHECKCONS makes the open fail on an archive whose headers contradict
// each other.
ZipArchiveReader::ZipArchiveReader(std::span<const std::uint8_t> archive) : archive_(std::make_unique<Archive>()) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  if (source == nullptr) {
    const std::string message = error_text(&error);
    zip_error_fini(&error);
    throw ZipError(message);
  }
  archive_->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive_->archive == nullptr) {
    const std::string message = error_text(&error);
    zip_error_fini(&error);
    // A successful open takes the source over; after a failed one it still has to be freed here.
    zip_source_free(source);
    throw ZipError(message);
  }
  zip_error_fini(&error);
}

ZipArchiveReader::~ZipArchiveReader() = default;

std::size_t ZipArchiveReader::entry_count() const {
  return static_cast<std::size_t>(zip_get_num_entries(archive_->archive, 0));
}

// The raw flag returns the stored bytes without converting them to UTF-8. An index past the last
// entry gives null, and so a ZipError.
std::string ZipArchiveReader::entry_name(std::size_t index) const {
  const char* name = zip_get_name(archive_->archive, index, ZIP_FL_ENC_RAW);
  if (name == nullptr) {
    throw ZipError(zip_strerror(archive_->archive));
  }
  return name;
}

std::string ZipArchiveReader::read_entry(std::size_t index) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_->archive, index, 0, &stat) < 0) {
    throw ZipError(zip_strerror(archive_->archive));
  }
  zip_file_t* file = zip_fopen_index(archive_->archive, index, 0);
  if (file == nullptr) {
    throw ZipError(zip_strerror(archive_->archive));
  }
  std::string data;
  data.resize(static_cast<std::size_t>(stat.size));
  std::size_t filled = 0;
  // Starts above zero so that an empty entry, which skips the loop, still gets the extra read
  // below and with it the checksum check. A read may return fewer bytes than asked for, hence the
  // loop.
  zip_int64_t read = 1;
  while (filled < data.size() && read > 0) {
    read = zip_fread(file, data.data() + filled, data.size() - filled);
    filled += read > 0 ? static_cast<std::size_t>(read) : 0;
  }
  if (read > 0) {
    // One more read reaches the end of the entry, where its CRC is checked.
    char spare;
    read = zip_fread(file, &spare, 1);
  }
  if (read < 0) {
    const std::string message = zip_file_strerror(file);
    zip_fclose(file);
    throw ZipError(message);
  }
  // The handle is gone after closing, even on failure, so the message has to be built from the
  // returned code.
  const int closed = zip_fclose(file);
  if (closed != 0) {
    zip_error_t error;
    zip_error_init_with_code(&error, closed);
    const std::string message = error_text(&error);
    zip_error_fini(&error);
    throw ZipError(message);
  }
  data.resize(filled);
  return data;
}

// An entry's data, deflated before the archive is written, handed to libzip as already compressed: a source whose
// statistics name the method, both sizes and the checksum makes libzip copy the data as it is.
struct DeflatedSource {
  std::uint64_t size = 0;  // of the data before deflating
  DeflatedBytes deflated;
  // Next byte of the stream to hand out; opening the source rewinds it.
  std::size_t position = 0;
  zip_error_t error{};

  static zip_int64_t callback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& source = *static_cast<DeflatedSource*>(userdata);
    switch (command) {
      case ZIP_SOURCE_OPEN:
        source.position = 0;
        return 0;
      // Hands out at most what is left: a stream of 10000 bytes read 4096 at a time gives 4096,
      // 4096, 1808 and then 0, which marks the end.
      case ZIP_SOURCE_READ: {
        const std::size_t count = std::min<std::size_t>(length, source.deflated.stream.size() - source.position);
        std::copy_n(source.deflated.stream.data() + source.position, count, static_cast<std::uint8_t*>(data));
        source.position += count;
        return static_cast<zip_int64_t>(count);
      }
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_FREE:  // the archive owns the source's data
        return 0;
      case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->valid =
            ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
        stat->size = source.size;
        stat->comp_size = source.deflated.stream.size();
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->crc = source.deflated.crc;
        stat->encryption_method = ZIP_EM_NONE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source.error, data, length);
      // The list ends at -1. A command added to the switch must be named here too, or libzip takes
      // it for unsupported.
      case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
      default:
        zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }
};

struct ZipArchiveWriter::Archive {
  zip_source_t* buffer = nullptr;  // kept, so that it outlives the archive's close
  zip_t* archive = nullptr;
  // Names of added and copied entries alike; empty means that finish has nothing for libzip to
  // write.
  std::unordered_set<std::string> names;
  struct ToDeflate {
    zip_uint64_t index;
    // A view of the caller's bytes, first read by deflate_entries.
    std::span<const std::uint8_t> data;
  };
  std::vector<ToDeflate> to_deflate;
  std::vector<DeflatedSource> deflated;  // sized once: libzip's sources point into it until the archive is closed
  std::size_t deflating_threads = 1;

  // The body runs before the members are destroyed, so the sources in `deflated` still exist while
  // libzip lets go of the archive. The buffer's extra reference is dropped last.
  ~Archive() {
    if (archive != nullptr) {
      zip_discard(archive);
    }
    if (buffer != nullptr) {
      zip_source_free(buffer);
    }
  }

  // Reads the error kept in the archive, so it may be called only while the archive is open.
  [[noreturn]] void fail() const { throw ZipError(zip_strerror(archive)); }

  // Claims `name` for a new entry, with the checks libzip does not make the way this archive needs.
  void claim(std::string_view name, std::uint64_t size) {
    if (name.find('\0') != std::string_view::npos) {
      // libzip would cut the name short at the NUL, storing the data under another name.
      throw ZipError("invalid Zip archive: Filename contains a NUL character");
    }
    if (name.size() > largest_name_size) {
      // The header records the length in 16 bits: libzip would store the name cut short.
      throw ZipError("invalid Zip archive: Filename longer than 65535 bytes");
    }
    if (size > largest_entry_size) {
      throw ZipError("Large file option has not been set");
    }
    // Comes after the other checks, so a name they refuse is not claimed.
    if (!names.emplace(name).second) {
      throw ZipError("invalid Zip archive: Duplicate filename: " + std::string(name));
    }
  }

  // Adds `source` as the next entry, taking it over; answers the entry's index.
  zip_uint64_t add_source(const std::string& name, zip_source_t* source, zip_flags_t flags) {
    // Callers pass a newly created source straight in; when its creation failed, the reason is in
    // the archive's error.
    if (source == nullptr) {
      fail();
    }
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, flags);
    if (index < 0) {
      // libzip takes the source over only when the add succeeds.
      zip_source_free(source);
      fail();
    }
    return static_cast<zip_uint64_t>(index);
  }

  // Deflates the entries that wait for it, side by side, and gives each its deflated data; its name, method and
  // date stay as set.
  void deflate_entries() {
    std::vector<std::span<const std::uint8_t>> inputs;
    inputs.reserve(to_deflate.size());
    for (const ToDeflate& entry : to_deflate) {
      inputs.push_back(entry.data);
    }
    // The streams answer the inputs by position, so streams[i] belongs to to_deflate[i].
    std::vector<DeflatedBytes> streams = deflate_in_pieces(inputs, deflating_threads);
    // Must reach its full size before the loop takes addresses of elements; growing it later would
    // leave libzip with dangling pointers.
    deflated.resize(to_deflate.size());
    for (std::size_t which = 0; which < to_deflate.size(); ++which) {
      deflated[which].size = inputs[which].size();
      deflated[which].deflated = std::move(streams[which]);
      zip_source_t* source = zip_source_function(archive, &DeflatedSource::callback, &deflated[which]);
      if (source == nullptr) {
        fail();
      }
      if (zip_file_replace(archive, to_deflate[which].index, source, 0) < 0) {
        zip_source_free(source);
        fail();
      }
    }
  }
};

std::size_t ZipArchiveWriter::default_deflating_threads() {
  // Half the hardware threads, kept within 1 to 4: 6 gives 3 and 16 gives 4, while an unknown
  // count, reported as 0, gives 1.
  return std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
}

ZipArchiveWriter::ZipArchiveWriter(std::size_t deflating_threads) : archive_(std::make_unique<Archive>()) {
  archive_->deflating_threads = deflating_threads;
  zip_error_t error;
  zip_error_init(&error);
  archive_->buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (archive_->buffer != nullptr) {
    // zip_close releases the archive's own reference; this second one keeps the written bytes
    // readable in finish.
    zip_source_keep(archive_->buffer);
    archive_->archive = zip_open_from_source(archive_->buffer, ZIP_TRUNCATE, &error);
  }
  if (archive_->archive == nullptr) {
    const std::string message = error_text(&error);
    zip_error_fini(&error);
    throw ZipError(message);
  }
  zip_error_fini(&error);
}

ZipArchiveWriter::~ZipArchiveWriter() = default;

void ZipArchiveWriter::add(std::string_view name, std::span<const std::uint8_t> data, ZipCompression compression) {
  archive_->claim(name, data.size());
  zip_t* archive = archive_->archive;
  // For a deflated entry this uncompressed source holds the place and index until deflate_entries
  // replaces it. A stored entry keeps it, and libzip reads the caller's bytes at close.
  const zip_uint64_t index = archive_->add_source(
      std::string(name), zip_source_buffer(archive, data.data(), data.size(), 0), ZIP_FL_ENC_UTF_8);
  const bool deflated = compression == ZipCompression::deflated;
  if (zip_set_file_compression(archive, index, deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE, deflated ? deflate_level : 0) <
          0 ||
      zip_file_set_dostime(archive, index, earliest_dos_time, earliest_dos_date, 0) < 0) {
    archive_->fail();
  }
  if (deflated) {
    archive_->to_deflate.push_back({index, data});
  }
}

void ZipArchiveWriter::add(std::string_view name, std::string_view data, ZipCompression compression) {
  add(name, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), compression);
}

// The name and sizes are read from the source archive first, so a bad index throws before anything
// is claimed or added.
void ZipArchiveWriter::copy_raw(const ZipArchiveReader& source, std::size_t index) {
  zip_t* from = source.archive_->archive;
  const std::string name = source.entry_name(index);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(from, index, 0, &stat) < 0) {
    throw ZipError(zip_strerror(from));
  }
  archive_->claim(name, stat.size);
  zip_t* archive = archive_->archive;
  // ZIP_FL_COMPRESSED passes the compressed bytes through; 0 and -1 span the entry from its start
  // to its end.
  const zip_uint64_t added =
      archive_->add_source(name, zip_source_zip(archive, from, index, ZIP_FL_COMPRESSED, 0, -1), ZIP_FL_ENC_GUESS);
  // Naming the source's method keeps libzip from compressing stored data on the way.
  if (zip_set_file_compression(archive, added, stat.comp_method, 0) < 0) {
    archive_->fail();
  }
  // Attributes are not part of the data source, so they are carried over separately.
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(from, index, 0, &system, &attributes) < 0) {
    throw ZipError(zip_strerror(from));
  }
  if (zip_file_set_external_attributes(archive, added, 0, system, attributes) < 0) {
    archive_->fail();
  }
}

std::vector<std::uint8_t> ZipArchiveWriter::finish() {
  if (archive_->names.empty()) {
    return empty_archive();  // libzip writes nothing at all for an archive without entries
  }
  // Must come before zip_close, which reads every source while it writes.
  archive_->deflate_entries();
  if (zip_close(archive_->archive) < 0) {
    archive_->fail();
  }
  // A successful close has freed the archive; clearing the pointer keeps the destructor from
  // discarding it again. After a failed close it stays set, and the destructor does discard it.
  archive_->archive = nullptr;

  zip_source_t* buffer = archive_->buffer;
  auto fail_reading = [buffer]() { throw ZipError(zip_error_strerror(zip_source_error(buffer))); };
  if (zip_source_open(buffer) < 0) {
    fail_reading();
  }
  std::vector<std::uint8_t> bytes;
  // The written size is learned by seeking to the end, then the position goes back to 0 for one
  // read of the whole.
  if (zip_source_seek(buffer, 0, SEEK_END) < 0) {
    zip_source_close(buffer);
    fail_reading();
  }
  const zip_int64_t size = zip_source_tell(buffer);
  if (size < 0 || zip_source_seek(buffer, 0, SEEK_SET) < 0) {
    zip_source_close(buffer);
    fail_reading();
  }
  bytes.resize(static_cast<std::size_t>(size));
  const zip_int64_t read = zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  if (read != size) {
    fail_reading();
  }
  return bytes;
}

std::vector<ZipEntry> decode_build_zip_arguments(const CommandArgs& args) {
  return decode_command_argument<std::vector<ZipEntry>>(args, "entries", "build_zip");
}

// The writer holds views into `entries`, which outlive it here. Only ZipError becomes text; other
// exceptions, such as a failed allocation, pass through.
std::variant<std::vector<std::uint8_t>, std::string> build_zip(const std::vector<ZipEntry>& entries) {
  try {
    ZipArchiveWriter writer;
    for (const ZipEntry& entry : entries) {
      writer.add(entry.name, entry.content, ZipCompression::deflated);
    }
    return writer.finish();
  } catch (const ZipError& error) {
    return std::string(error.what());
  }
}

}  // namespace fabulanos
