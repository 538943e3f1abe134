/*
 * Saves documents as edits of bytes the host already knows, and checks when such an edit must be
 * refused. A keeping read or write gives the document's bytes an id; the next edit names that id
 * and the length, copies ranges from those bytes and mixes in new ones, and its result becomes the
 * base for the following edit. An edit is refused, with the file left as it stands, when its plan
 * is malformed or the file no longer holds the base. The long documents exercise reading in
 * pieces, reading the base ahead and saving in place.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "access/file_scope.hpp"
#include "platform/services/files_service.hpp"
#include "platform/services/kept_bases.hpp"
#include "temporary_folder.hpp"
#include "unprivileged_child.hpp"

namespace fabulanos {
namespace {

using testing::TemporaryFolder;

FileScope scope_over(const std::filesystem::path& folder) { return FileScope({{folder, {}}, {folder, {"**"}}}, {}); }

// Builds what a page sends: one line of JSON, a newline, then the new bytes. In the steps a pair
// copies that half-open range of the base, and a bare number takes that many of the new bytes in
// turn. On "alpha beta gamma", [0,6], 5, [10,16] with "delta" gives "alpha ", "delta" and "
// gamma". The id goes in unescaped, so it must hold no quotes or backslashes.
std::string edit(const std::string& base, std::size_t length, const std::string& steps, const std::string& bytes) {
  return R"({"base":")" + base + R"(","length":)" + std::to_string(length) + R"(,"steps":)" + steps + "}\n" + bytes;
}

struct DocumentEditTest : ::testing::Test {
  TemporaryFolder folder;
  FileScope scope = scope_over(folder.path);
  // Optional so that a test can put a new host over the same data folder. It is built from the
  // folder and the scope, so it must stay declared after both.
  std::optional<FilesService> host{std::in_place, scope, folder.path / "dados"};
  FilesService& files() { return *host; }
  std::string document = (folder.path / "mundo.fabulano").string();

  // Reads the file itself and not through the host, so bytes the host keeps cannot stand in for
  // what was saved.
  std::string on_disk() const { return TemporaryFolder::contents(document); }
};

TEST_F(DocumentEditTest, EditsTheBytesOfTheLastWriteAndKeepsTheResultForTheNext) {
  files().write_keeping(document, "alpha beta gamma", "v1");
  files().write_edit(document, edit("v1", 16, R"([[0,6],5,[10,16]])", "delta"), "v2");
  EXPECT_EQ(on_disk(), "alpha delta gamma");

  // Ranges across the first file and the new bytes of the second.
  files().write_edit(document, edit("v2", 17, R"([2,[3,8],[11,17],1,[0,5]])", "ab."), "v3");
  // From "alpha delta gamma": "ab" is new, [3,8] is "ha de", [11,17] is " gamma", "." is new and
  // [0,5] is "alpha", 19 bytes in all. Ranges may go back to earlier bytes of the base.
  EXPECT_EQ(on_disk(), "abha de gamma.alpha");
  // With no steps nothing is copied or added, which is a valid edit to an empty file.
  files().write_edit(document, edit("v3", 19, R"([])", ""), "v4");
  EXPECT_EQ(on_disk(), "");
}

TEST_F(DocumentEditTest, AnEditOfAnyOtherThanTheLastKeptBytesIsRefusedAndTheFileStays) {
  // A good edit while v1 is the kept base, so the rows that use it are refused only for what
  // happened in between.
  const std::string plain = edit("v1", 16, R"([[0,6],5])", "delta");
  const struct {
    const char* what;
    // Runs between the keeping write and the edit; empty where the edit itself is at fault. The
    // write without keeping puts down the very same bytes, so equal text alone does not save a
    // base.
    std::function<void(DocumentEditTest&)> before;
    std::string edit;
  } cases[] = {
      {"another id", {}, edit("v0", 16, R"([[0,6],5])", "delta")},
      {"another length", {}, edit("v1", 15, R"([[0,6],5])", "delta")},
      {"a write without keeping since",
       [](DocumentEditTest& test) { test.files().write(test.document, "alpha beta gamma"); }, plain},
      {"the file changed on disk",
       [](DocumentEditTest& test) { test.folder.write("mundo.fabulano", "alpha beta gamma, changed"); }, plain},
      {"a host started since",
       [](DocumentEditTest& test) { test.host.emplace(test.scope, test.folder.path / "dados"); }, plain},
      {"no plan line", {}, "delta"},
      {"a plan that is not JSON", {}, "{\"base\":\"v1\"\ndelta"},
      {"a copy beyond the base", {}, edit("v1", 16, R"([[0,17],5])", "delta")},
      {"a copy that runs backwards", {}, edit("v1", 16, R"([[6,0],5])", "delta")},
      {"more new bytes taken than sent", {}, edit("v1", 16, R"([[0,6],6])", "delta")},
      {"new bytes that no step takes", {}, edit("v1", 16, R"([[0,6],4])", "delta")},
      {"a negative count", {}, edit("v1", 16, R"([[0,6],-5])", "delta")},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    files().write_keeping(document, "alpha beta gamma", "v1");
    if (row.before) row.before(*this);
    // Taken after the row's own change, since some rows put other text in the file before the edit
    // is tried.
    const std::string before = on_disk();
    EXPECT_THROW(files().write_edit(document, row.edit, "v2"), EditRefused);
    EXPECT_EQ(on_disk(), before);
  }
}

TEST_F(DocumentEditTest, ARefusedEditKeepsNothingUnderItsOwnId) {
  files().write_keeping(document, "alpha beta gamma", "v1");
  EXPECT_THROW(files().write_edit(document, edit("v0", 16, "[]", ""), "v2"), EditRefused);
  // An empty base of length 0 is just what the refused edit would have made, so only its missing
  // id can cause this refusal.
  EXPECT_THROW(files().write_edit(document, edit("v2", 0, "[]", ""), "v3"), EditRefused);
  // The base written before the refusal is still good.
  files().write_edit(document, edit("v1", 16, R"([[0,5]])", ""), "v3");
  EXPECT_EQ(on_disk(), "alpha");
}

TEST_F(DocumentEditTest, ADocumentReadAsItIsOnDiskIsKeptForItsFirstWriteToEdit) {
  const struct {
    const char* what;
    bool read_ahead;
  } cases[] = {{"read when asked", false}, {"read ahead", true}};
  folder.write("mundo.fabulano", "alpha beta gamma");
  // A read ahead hands over only a file older than its settling time.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    if (row.read_ahead) files().read_text_ahead(document);
    EXPECT_EQ(*files().read_text_keeping(document, "r1"), "alpha beta gamma");
    files().write_edit(document, edit("r1", 16, R"([[0,6],5,[10,16]])", "delta"), "v1");
    EXPECT_EQ(on_disk(), "alpha delta gamma");
    // The edit changed the file, so the next row needs the first text back, and old enough again
    // to be read ahead.
    folder.write("mundo.fabulano", "alpha beta gamma");
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  }
}

// The page holds the text it read; the host keeps no second copy of a document of tens of megabytes for its
// first write.
TEST_F(DocumentEditTest, ADocumentReadForItsFirstWriteIsNotHeldByTheHost) {
  folder.write("mundo.fabulano", "alpha beta gamma");
  const auto text = files().read_text_keeping(document, "r1");
  // The host may let go of the text a little after the read returns, so the count is polled, for
  // 30 seconds at the longest.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (text.use_count() > 1 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The one owner left is this test. The edit below therefore has to get its base from the file.
  EXPECT_EQ(text.use_count(), 1);
  files().write_edit(document, edit("r1", 16, R"([[0,6],5,[10,16]])", "delta"), "v1");
  EXPECT_EQ(on_disk(), "alpha delta gamma");
}

// Long enough to be fingerprinted and read again in pieces.
TEST_F(DocumentEditTest, ALongDocumentIsEditedOnlyWhileEachOfItsPiecesIsAsItWasRead) {
  std::string long_text(9u << 20, 'a');
  // A mark every 997 bytes gives blocks of a power-of-two size different contents, so a piece put
  // in the wrong place shows in the result.
  for (std::size_t at = 0; at < long_text.size(); at += 997) long_text[at] = 'b';
  const std::size_t length = long_text.size();
  // Copies the whole base and adds one byte, so the edit depends on every piece of the file.
  const std::string keep_all = edit("r1", length, "[[0," + std::to_string(length) + "],1]", "!");
  const struct {
    const char* what;
    std::size_t changed_at;
  } cases[] = {{"the first", 10}, {"the middle", length / 2}, {"the last", length - 1}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    folder.write("mundo.fabulano", long_text);
    files().read_text_keeping(document, "r1");
    struct stat read {};
    ASSERT_EQ(stat(document.c_str(), &read), 0);
    std::string changed = long_text;
    // The text has only "a" and "b", so "c" is a change at any offset.
    changed[row.changed_at] = 'c';
    folder.write("mundo.fabulano", changed);
    // With the old times back and the length equal, neither size nor modification time gives the
    // change away; the contents have to be compared.
    const timespec times[] = {read.st_atim, read.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, document.c_str(), times, 0), 0);
    EXPECT_THROW(files().write_edit(document, keep_all, "v1"), EditRefused);
    EXPECT_EQ(on_disk(), changed);
  }
  // The same id is read anew after the refusals and works, so they leave nothing behind that
  // spoils it.
  folder.write("mundo.fabulano", long_text);
  files().read_text_keeping(document, "r1");
  files().write_edit(document, keep_all, "v1");
  EXPECT_EQ(on_disk(), long_text + "!");
}

// The first edit's base read again while the page still makes the edit: the edit takes those bytes only if each
// piece held what the page read, and only while the file is still the one read.
TEST_F(DocumentEditTest, ABaseReadAheadIsEditedOnlyWhileTheFileHoldsWhatWasRead) {
  std::string long_text(9u << 20, 'a');
  for (std::size_t at = 0; at < long_text.size(); at += 997) long_text[at] = 'b';
  const std::size_t length = long_text.size();
  const std::string keep_all = edit("r1", length, "[[0," + std::to_string(length) + "],1]", "!");
  // Returns nothing because a failed ASSERT leaves the function it stands in with a plain return;
  // here that ends only this step and not the test.
  const auto changed_keeping_times = [&](DocumentEditTest& test) {
    struct stat read {};
    ASSERT_EQ(stat(test.document.c_str(), &read), 0);
    std::string changed = long_text;
    changed[length / 2] = 'c';
    test.folder.write("mundo.fabulano", changed);
    const timespec times[] = {read.st_atim, read.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, test.document.c_str(), times, 0), 0);
  };
  const struct {
    const char* what;
    std::function<void(DocumentEditTest&)> before_ahead;
    std::function<void(DocumentEditTest&)> after_ahead;
    bool edited;
  } cases[] = {
      {"the file as it was read", {}, {}, true},
      {"the file changed before, its length and times put back", changed_keeping_times, {}, false},
      {"the file changed after",
       {},
       [&](DocumentEditTest& test) {
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
         test.folder.write("mundo.fabulano", long_text + "?");
       },
       false},
      {"the file written since",
       {},
       [&](DocumentEditTest& test) { test.files().write(test.document, long_text); },
       false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    folder.write("mundo.fabulano", long_text);
    files().read_text_keeping(document, "r1");
    if (row.before_ahead) row.before_ahead(*this);
    // The two hooks stand on either side of this call: a change before it must be found by
    // comparing the pieces with the first read, a change after it by the file no longer being the
    // one read.
    files().read_edit_base_ahead(document);
    if (row.after_ahead) row.after_ahead(*this);
    const std::string before = on_disk();
    if (row.edited) {
      files().write_edit(document, keep_all, "v1");
      EXPECT_EQ(on_disk(), long_text + "!");
    } else {
      EXPECT_THROW(files().write_edit(document, keep_all, "v1"), EditRefused);
      EXPECT_EQ(on_disk(), before);
    }
  }
}

// Saved in place, the document is written over from its start while the edit copies from its old bytes: those
// must be the host's own, read before. A document the host may no longer read is written whole instead.
TEST_F(DocumentEditTest, AFirstEditIsSavedInPlaceWholeAndOneOfADocumentNoLongerReadableIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  std::string long_text(9u << 20, 'a');
  for (std::size_t at = 0; at < long_text.size(); at += 997) long_text[at] = 'b';
  const auto folders = testing::in_place_only_folders(folder.path, long_text);
  const auto& in_shared = folders.document;
  const auto& data = folders.data;
  const std::size_t length = long_text.size();
  // The bytes in reverse halves: every byte lands where another one was read from.
  const auto swap_halves = [&](const std::string& base) {
    // Takes no new bytes and keeps the length. Done twice it gives the first text back, which the
    // last check relies on.
    return edit(
        base, length,
        "[[" + std::to_string(length / 2) + "," + std::to_string(length) + "],[0," + std::to_string(length / 2) + "]]",
        "");
  };
  // The steps report by returned text, empty when all went well, and the test checks it once at
  // the end.
  const std::string failure = testing::run_unprivileged({}, [&]() -> std::string {
    FilesService nobodys(scope, data);
    nobodys.read_text_keeping(in_shared.string(), "r1");
    nobodys.write_edit(in_shared.string(), swap_halves("r1"), "v1");
    const std::string swapped = long_text.substr(length / 2) + long_text.substr(0, length / 2);
    if (TemporaryFolder::contents(in_shared) != swapped) return "the edit saved in place is not the edited text";
    nobodys.read_text_keeping(in_shared.string(), "r1");
    // Leaves the owner write permission only, so the save could still be made but the base cannot
    // be read again.
    chmod(in_shared.c_str(), 0200);
    try {
      nobodys.write_edit(in_shared.string(), swap_halves("r1"), "v2");
      return "an edit of a document it cannot read again was written";
    } catch (const EditRefused&) {
    }
    chmod(in_shared.c_str(), 0600);
    if (TemporaryFolder::contents(in_shared) != swapped) return "a refused edit changed the document";
    // Read ahead from the file opened then, the old bytes are as much the host's own, and the edit reads nothing.
    nobodys.read_text_keeping(in_shared.string(), "r2");
    // Must come before the permission is taken away: this is the read that the edit then does
    // without.
    nobodys.read_edit_base_ahead(in_shared.string());
    chmod(in_shared.c_str(), 0200);
    try {
      nobodys.write_edit(in_shared.string(), swap_halves("r2"), "v3");
    } catch (const EditRefused&) {
      return "an edit did not take the base read ahead";
    }
    chmod(in_shared.c_str(), 0600);
    return TemporaryFolder::contents(in_shared) == long_text ? "" : "an edit of a base read ahead saved another text";
  });
  EXPECT_EQ(failure, "");
}

TEST_F(DocumentEditTest, AReadThatIsNotTheFileAsItIsOnDiskOrAFileChangedSinceItsReadIsNotEdited) {
  const struct {
    const char* what;
    // The byte-order mark is a string literal of its own because a hex escape runs on through hex
    // digits and would swallow the "a" of "alpha".
    std::string file;
    std::function<void(DocumentEditTest&)> after_read;
  } cases[] = {
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "alpha beta gamma",
       {}},
      {"a byte that is no UTF-8", "alpha b\xE9ta gamma", {}},
      {"rewritten since, the same length", "alpha beta gamma",
       [](DocumentEditTest& test) {
         // Both texts have 16 bytes, so the modification time has to differ for the change to show
         // without reading.
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
         test.folder.write("mundo.fabulano", "ALPHA BETA GAMMA");
       }},
      {"rewritten since, its length and times put back", "alpha beta gamma",
       [](DocumentEditTest& test) {
         struct stat read {};
         ASSERT_EQ(stat(test.document.c_str(), &read), 0);
         test.folder.write("mundo.fabulano", "alpha beta GAMMA");
         const timespec times[] = {read.st_atim, read.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, test.document.c_str(), times, 0), 0);
       }},
      {"replaced since", "alpha beta gamma",
       [](DocumentEditTest& test) {
         // The bytes are the same but the name now leads to another file, which is enough for a
         // refusal.
         std::filesystem::rename(test.folder.write("outro.fabulano", "alpha beta gamma"), test.document);
       }},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    folder.write("mundo.fabulano", row.file);
    const auto text = files().read_text_keeping(document, "r1");
    if (row.after_read) row.after_read(*this);
    const std::string before = on_disk();
    // The length is that of the text the read returned, so the refusal does not come from a length
    // the page could not have known.
    EXPECT_THROW(files().write_edit(document, edit("r1", text->size(), R"([[0,6],5])", "delta"), "v1"), EditRefused);
    EXPECT_EQ(on_disk(), before);
  }
}

}  // namespace
}  // namespace fabulanos
