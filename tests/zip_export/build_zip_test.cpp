/*
 * Builds ZIP archives in memory and reads them back to check their bytes, names and contents.
 * Three levels are tested: build_zip() on a list of entries, ZipArchiveWriter with different
 * thread counts, and the decoding of the command's JSON arguments. list_zip() shows raw header
 * fields, ZipArchiveReader returns the contents, and unzip gives an outside opinion where it is
 * installed. The tests share only constant input, and the one that changes TZ puts it back, so
 * they may run in any order.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "deflate_in_pieces.hpp"
#include "needs_under_ci.hpp"
#include "zip_export.hpp"
#include "zip_listing.hpp"

namespace fabulanos {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A failure is recorded but does not stop the test, since gtest's fatal assertions cannot be used
// in a function that returns a value. The caller then gets an empty archive, on which list_zip()
// throws "no end record".
Bytes built(const std::vector<ZipEntry>& entries) {
  auto result = build_zip(entries);
  if (auto* error = std::get_if<std::string>(&result)) {
    ADD_FAILURE() << "build_zip failed: " << *error;
    return {};
  }
  return std::get<Bytes>(std::move(result));
}

// Success turns into the text "no failure", so a comparison with an expected message fails
// readably instead of throwing.
std::string failure_of(const std::vector<ZipEntry>& entries) {
  auto result = build_zip(entries);
  return std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : "no failure";
}

const std::vector<ZipEntry> docx_parts = {
    {"[Content_Types].xml", "<Types/>"},
    {"_rels/.rels", "<Relationships/>"},
    {"word/_rels/document.xml.rels", "<Relationships/>"},
    {"word/styles.xml", "<w:styles/>"},
    {"word/document.xml", "<w:document>ação</w:document>"},
};

TEST(BuildZip, WritesEachEntryInOrderDeflatedAndDatedTheEarliestDay) {
  const Bytes archive = built(docx_parts);
  const auto entries = list_zip(archive);
  ASSERT_EQ(entries.size(), docx_parts.size());
  const ZipArchiveReader reader(archive);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(docx_parts[i].name);
    EXPECT_EQ(entries[i].name, docx_parts[i].name);  // no entries for the folders
    EXPECT_EQ(entries[i].method, 8);
    // A DOS date packs the years since 1980 from bit 9, the month from bit 5 and the day from bit
    // 0: 0x0021 is year 0, month 1, day 1, the first of January 1980.
    EXPECT_EQ(entries[i].dos_date, 0x0021);
    EXPECT_EQ(entries[i].dos_time, 0x0000);
    EXPECT_EQ(entries[i].flags & 1, 0) << "encrypted";
    EXPECT_EQ(entries[i].central_extra_length, 0) << "ZIP64 or other extra field";
    EXPECT_EQ(reader.read_entry(i), docx_parts[i].content);
  }
}

TEST(BuildZip, UnzipAcceptsTheArchive) {
  FABULANOS_NEEDS(tool_exists("unzip"), "unzip");
  const TemporaryFile file(built(docx_parts), ".zip");
  std::string output;
  EXPECT_EQ(run_command("unzip -t " + file.path(), output), 0) << output;
  EXPECT_NE(output.find("No errors detected"), std::string::npos) << output;
  EXPECT_EQ(run_command("unzip -p " + file.path() + " word/document.xml", output), 0);
  EXPECT_EQ(output, "<w:document>ação</w:document>");
}

TEST(BuildZip, SameEntriesGiveTheSameBytesWhateverTheClock) {
  const Bytes first = built(docx_parts);
  const char* zone = std::getenv("TZ");
  // Copied before setenv(), which may invalidate the pointer that getenv() returned. Afterwards
  // `zone` is only compared with null.
  const std::string saved = zone != nullptr ? zone : "";
  // This zone is 14 hours ahead of UTC, so a local time written into the headers would normally
  // change the bytes. tzset() makes the C library read TZ again.
  setenv("TZ", "Pacific/Kiritimati", 1);
  tzset();
  const Bytes second = built(docx_parts);
  if (zone != nullptr) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  EXPECT_EQ(first, second);
}

TEST(BuildZip, EmptyListIsTheEndRecordAlone) {
  // Without a comment the end record is 22 bytes. After its four-byte signature come the disk
  // numbers, entry counts, directory size and offset, and the comment length, all zero when there
  // are no entries.
  Bytes end_record(22, 0);
  end_record[0] = 'P';
  end_record[1] = 'K';
  end_record[2] = 5;
  end_record[3] = 6;
  EXPECT_EQ(built({}), end_record);
  EXPECT_EQ(ZipArchiveReader(end_record).entry_count(), 0u);
}

TEST(BuildZip, EmptyContentAndNonAsciiNames) {
  const Bytes archive = built({{"pasta/ação.txt", "olá"}, {"empty.txt", ""}});
  const auto entries = list_zip(archive);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "pasta/ação.txt");
  EXPECT_NE(entries[0].flags & 0x800, 0) << "the name is not marked as UTF-8";
  EXPECT_EQ(entries[1].size, 0u);
  const ZipArchiveReader reader(archive);
  EXPECT_EQ(reader.read_entry(0), "olá");
  EXPECT_EQ(reader.read_entry(1), "");
}

// The name with a NUL is built with an explicit length of 3, since a string made from the bare
// literal would end after "a". The length limit is tested on both sides: 65535 bytes pass and
// 65536 are refused.
TEST(BuildZip, RefusesRepeatedNamesAndNamesItWouldCutShort) {
  EXPECT_EQ(failure_of({{"word/document.xml", "a"}, {"word/document.xml", "b"}}),
            "invalid Zip archive: Duplicate filename: word/document.xml");
  EXPECT_EQ(list_zip(built({{"word/document.xml", "a"}, {"Word/document.xml", "b"}})).size(), 2u);
  // A NUL would cut the name short inside the ZIP writer and store the data under another name.
  EXPECT_EQ(failure_of({{std::string("a\0b", 3), "x"}}), "invalid Zip archive: Filename contains a NUL character");
  // So would a name longer than its 16-bit length field.
  EXPECT_EQ(list_zip(built({{std::string(65535, 'a'), "x"}}))[0].name.size(), 65535u);
  EXPECT_EQ(failure_of({{std::string(65536, 'a'), "x"}}), "invalid Zip archive: Filename longer than 65535 bytes");
}

struct DecodeRow {
  const char* name;
  const char* request;
  std::string expected;  // entry names joined by "|", or the rejection text
};

// Must stay above decode_rows: both are initialised at run time in the order they are written, and
// the rows join this prefix to their own text.
const std::string entries_invalid = "invalid args `entries` for command `build_zip`: ";

// An entry may be an object, or an array giving name and content by position. In an object,
// unknown keys are skipped and the last of two equal keys wins, so the row with names "a" and "b"
// gives "b". When both fields are missing, `name` is the one reported.
const DecodeRow decode_rows[] = {
    {"objects and arrays", R"({"entries": [{"name": "a", "content": "1"}, ["b", "2"]]})", "a|b"},
    {"empty list", R"({"entries": []})", ""},
    {"unknown key skipped", R"({"entries": [{"name": "a", "content": "1", "mode": 420}]})", "a"},
    {"key given twice", R"({"entries": [{"name": "a", "content": "1", "name": "b"}]})", "b"},
    {"no entries key", R"({"files": []})", entries_invalid + "command build_zip missing required key entries"},
    {"entries null", R"({"entries": null})", entries_invalid + "invalid type: null, expected a sequence"},
    {"entries an object", R"({"entries": {}})", entries_invalid + "invalid type: map, expected a sequence"},
    {"element a string", R"({"entries": ["a"]})",
     entries_invalid + "invalid type: string \"a\", expected struct ZipEntry"},
    {"element null", R"({"entries": [null]})", entries_invalid + "invalid type: null, expected struct ZipEntry"},
    {"element without name or content", R"({"entries": [{}]})", entries_invalid + "missing field `name`"},
    {"element without content", R"({"entries": [{"name": "a"}]})", entries_invalid + "missing field `content`"},
    {"content a number", R"({"entries": [{"name": "a", "content": 5}]})",
     entries_invalid + "invalid type: integer `5`, expected a string"},
    {"content null", R"({"entries": [{"name": "a", "content": null}]})",
     entries_invalid + "invalid type: null, expected a string"},
    {"array of one string", R"({"entries": [["a"]]})",
     entries_invalid + "invalid length 1, expected struct ZipEntry with 2 elements"},
    {"array of three strings", R"({"entries": [["a", "b", "c"]]})",
     entries_invalid + "invalid length 3, expected fewer elements in array"},
};

// Text that deflates the way a book's pages do: words from a small vocabulary, in a seeded order.
std::string prose(std::size_t words, unsigned seed) {
  const char* const vocabulary[] = {"a ", "noite ", "caiu ", "sobre ", "a cidade, ", "e ", "ninguém ", "viu. "};
  std::string text;
  for (std::size_t word = 0; word < words; ++word) {
    // A linear congruential step; unsigned overflow wraps, so a seed gives the same text in each
    // run. The low bits of such a generator repeat after a few steps, hence the word is picked
    // from bits 16 to 18.
    seed = seed * 1103515245 + 12345;
    text += vocabulary[(seed >> 16) % 8];
  }
  return text;
}

struct ArchiveEntry {
  std::string name;
  std::string data;
  ZipCompression compression;
};

Bytes written(const std::vector<ArchiveEntry>& entries, std::size_t threads) {
  ZipArchiveWriter writer(threads);
  for (const ArchiveEntry& entry : entries) {
    writer.add(entry.name, entry.data, entry.compression);
  }
  return writer.finish();
}

TEST(ZipArchiveWriter, DeflatingSideBySideGivesTheBytesOfDeflatingInTurn) {
  constexpr auto deflated = ZipCompression::deflated;
  constexpr auto stored = ZipCompression::stored;
  // Texts that are cut must be longer than the cut, because substr() quietly returns less
  // otherwise: 60,000 words average about 5.6 bytes each, some 337,000 bytes.
  const std::vector<std::pair<std::string, std::vector<ArchiveEntry>>> cases = {
      {"one entry", {{"only.xml", prose(50'000, 1), deflated}}},
      {"a book's chapters of unequal length, stored entries between them",
       {{"mimetype", "application/epub+zip", stored},
        {"OEBPS/capítulo-1.xhtml", prose(120'000, 2), deflated},
        {"OEBPS/cover.png", prose(3'000, 3), stored},
        {"OEBPS/capítulo-2.xhtml", prose(4'000, 4), deflated},
        {"OEBPS/vazio.xhtml", "", deflated},
        {"OEBPS/capítulo-3.xhtml", prose(60'000, 5), deflated},
        {"OEBPS/capítulo-4.xhtml", prose(60'000, 6), deflated},
        {"OEBPS/notas.xhtml", prose(10, 7), deflated}}},
      {"entries cut at the piece size and just past it",
       {{"one-piece.xml", prose(60'000, 8).substr(0, deflate_piece_size), deflated},
        {"one-piece-and-a-byte.xml", prose(60'000, 9).substr(0, deflate_piece_size + 1), deflated},
        {"two-pieces.xml", prose(60'000, 10).substr(0, 2 * deflate_piece_size), deflated}}},
      {"a long entry of many pieces between short ones",
       {{"word/styles.xml", prose(300, 11), deflated},
        {"word/document.xml", prose(400'000, 12), deflated},
        {"word/settings.xml", prose(200, 13), deflated}}},
      {"more entries than threads",
       [] {
         // Forty entries against at most 8 threads, growing from 500 words to 500 + 39 * 97 =
         // 4283.
         std::vector<ArchiveEntry> many;
         for (unsigned index = 0; index < 40; ++index) {
           many.push_back({"page-" + std::to_string(index) + ".xhtml", prose(500 + index * 97, index), deflated});
         }
         return many;
       }()},
  };
  for (const auto& [name, entries] : cases) {
    SCOPED_TRACE(name);
    const Bytes in_turn = written(entries, 1);
    for (const std::size_t threads : {2, 3, 8}) {
      EXPECT_EQ(written(entries, threads), in_turn) << threads << " threads";
    }
    // Equal bytes could be equally wrong, so the archive is also read back and compared with its
    // input.
    const ZipArchiveReader reader(in_turn);
    ASSERT_EQ(reader.entry_count(), entries.size());
    for (std::size_t index = 0; index < entries.size(); ++index) {
      EXPECT_EQ(reader.entry_name(index), entries[index].name);
      EXPECT_EQ(reader.read_entry(index), entries[index].data);
    }
  }
}

TEST(ZipArchiveWriter, ALongEntryIsOneStreamAsSmallAsDeflatingItWhole) {
  const std::string text = prose(400'000, 14);
  const Bytes archive = written({{"word/document.xml", text, ZipCompression::deflated}}, 4);
  const auto entries = list_zip(archive);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].method, 8);
  EXPECT_EQ(entries[0].crc, crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));

  // Each piece starts from the text before it: pieces deflated alone would be about 1.5% larger.
  z_stream whole{};
  // Negative window bits ask zlib for raw deflate data without its own header and trailer, the
  // form a ZIP entry holds, so the two sizes can be compared.
  ASSERT_EQ(deflateInit2(&whole, 6, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound() gives room for the worst case, so a single Z_FINISH call can reach
  // Z_STREAM_END.
  std::vector<Bytef> deflated(deflateBound(&whole, static_cast<uLong>(text.size())));
  whole.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  whole.avail_in = static_cast<uInt>(text.size());
  whole.next_out = deflated.data();
  whole.avail_out = static_cast<uInt>(deflated.size());
  ASSERT_EQ(deflate(&whole, Z_FINISH), Z_STREAM_END);
  const auto whole_size = static_cast<double>(whole.total_out);
  deflateEnd(&whole);
  // A slack of 0.5% leaves room for the cost of joining pieces yet stays below the 1.5% that
  // separate deflating would add: for 1,000,000 bytes the limit is 1,005,000.
  EXPECT_LT(entries[0].compressed_size, whole_size * 1.005);

  // Kept after the other checks because it leaves the test when unzip is missing; their results
  // then still count.
  FABULANOS_NEEDS(tool_exists("unzip"), "unzip");
  const TemporaryFile file(archive, ".zip");
  std::string output;
  EXPECT_EQ(run_command("unzip -t " + file.path(), output), 0) << output;
  EXPECT_EQ(run_command("unzip -p " + file.path() + " word/document.xml", output), 0);
  EXPECT_EQ(output, text);
}

TEST(DecodeBuildZipArguments, DecodesOrRejects) {
  for (const DecodeRow& row : decode_rows) {
    std::string outcome;
    try {
      for (const ZipEntry& entry : decode_build_zip_arguments(CommandArgs::from_json(row.request))) {
        outcome += (outcome.empty() ? "" : "|") + entry.name;
      }
    } catch (const CommandArgsError& error) {
      // Other exceptions are not caught here and fail the test. Decoding has finished before the
      // loop's first pass, so `outcome` never mixes names with an error text.
      outcome = error.what();
    }
    EXPECT_EQ(outcome, row.expected) << row.name;
  }
}

}  // namespace
}  // namespace fabulanos
