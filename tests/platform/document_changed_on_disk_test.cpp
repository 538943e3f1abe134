#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "access/file_scope.hpp"
#include "platform/services/files_service.hpp"
#include "platform/services/seen_file_versions.hpp"
#include "temporary_folder.hpp"
#include "unprivileged_child.hpp"

namespace fabulanos {
namespace {

using testing::TemporaryFolder;

FileScope scope_over(const std::filesystem::path& folder) { return FileScope({{folder, {}}, {folder, {"**"}}}, {}); }

// Rewrites the file in place, as an editor that truncates and writes does; later than the file's last change by
// more than the clock's tick, so that the same length shows in the modification time.
void rewrite_in_place(const std::filesystem::path& file, const std::string& text) {
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

struct DocumentChangedOnDiskTest : ::testing::Test {
  TemporaryFolder folder;
  FileScope scope = scope_over(folder.path);
  FilesService files{scope, folder.path / "dados"};
  std::filesystem::path document = folder.path / "mundo.fabulano";

  std::string on_disk() const { return TemporaryFolder::contents(document); }
};

// After the document was read, or written, by this host: a save that expects it unchanged writes only over the
// version this host last saw, whichever way another program changed it (in place or by rename, the same bytes
// or others); a document that is gone is written anew. Overwriting anyway makes the new text the version seen.
TEST_F(DocumentChangedOnDiskTest, ASaveOverADocumentAnotherProgramChangedIsRefusedUntilOverwrittenAnyway) {
  const struct {
    const char* what;
    std::function<void(DocumentChangedOnDiskTest&)> outside;
    bool refused;
  } cases[] = {
      {"nothing", {}, false},
      {"rewritten in place, longer", [](auto& test) { rewrite_in_place(test.document, "alpha beta gamma delta"); },
       true},
      {"rewritten in place, the same length", [](auto& test) { rewrite_in_place(test.document, "ALPHA BETA GAMMA"); },
       true},
      {"replaced by rename, the same bytes",
       [](auto& test) { std::filesystem::rename(test.folder.write("outro.tmp", "alpha beta gamma"), test.document); },
       true},
      {"touched",
       [](auto& test) {
         const timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
         utimensat(AT_FDCWD, test.document.c_str(), times, 0);
       },
       true},
      {"removed", [](auto& test) { std::filesystem::remove(test.document); }, false},
  };
  const struct {
    const char* what;
    std::function<void(DocumentChangedOnDiskTest&)> seen;
  } sights[] = {
      {"read", [](auto& test) { test.files.read_text_keeping(test.document.string(), "r1"); }},
      {"written", [](auto& test) { test.files.write_keeping(test.document.string(), "alpha beta gamma", "w1"); }},
  };
  for (const auto& sight : sights)
    for (const auto& row : cases) {
      SCOPED_TRACE(std::string(sight.what) + ", then " + row.what);
      folder.write("mundo.fabulano", "alpha beta gamma");
      sight.seen(*this);
      if (row.outside) row.outside(*this);
      const std::string outside_text = std::filesystem::exists(document) ? on_disk() : "";
      if (!row.refused) {
        files.write_keeping_if_unchanged(document.string(), "minha versão", "s1");
        EXPECT_EQ(on_disk(), "minha versão");
        continue;
      }
      try {
        files.write_keeping_if_unchanged(document.string(), "minha versão", "s1");
        ADD_FAILURE() << "written over the other program's change";
      } catch (const ChangedOnDisk& error) {
        EXPECT_EQ(std::string(error.what()), "changed on disk: " + document.string() +
                                                 " was changed by another program since it was last read or written");
      }
      EXPECT_EQ(on_disk(), outside_text);
      files.write_keeping(document.string(), "minha versão", "s1");
      files.write_keeping_if_unchanged(document.string(), "minha versão, de novo", "s2");
      EXPECT_EQ(on_disk(), "minha versão, de novo");
    }
}

// A save expects the version its own document goes on from, named by the read it opened from or by its own last
// write, whatever was read of the file since: another open of it, which failed, saw no version of this document's.
// A save that names no version, or one this host does not know, expects the last one seen.
TEST_F(DocumentChangedOnDiskTest, ASaveExpectsTheVersionItsOwnDocumentSaw) {
  folder.write("mundo.fabulano", "alpha beta gamma");
  files.read_text_keeping(document.string(), "opened");
  rewrite_in_place(document, "outro programa");
  files.read_text_keeping(document.string(), "failed-open");
  EXPECT_THROW(files.write_keeping_if_unchanged(document.string(), "minha versão", "s1", "opened"), ChangedOnDisk);
  EXPECT_EQ(on_disk(), "outro programa");

  files.write_keeping_if_unchanged(document.string(), "a do outro documento", "s2", "failed-open");
  files.write_keeping_if_unchanged(document.string(), "de novo", "s3", "s2");
  files.write_keeping_if_unchanged(document.string(), "sem nome", "s4", "");
  files.write_keeping_if_unchanged(document.string(), "desconhecida", "s5", "never-seen");
  EXPECT_EQ(on_disk(), "desconhecida");
  EXPECT_THROW(files.write_keeping_if_unchanged(document.string(), "minha versão", "s6", "opened"), ChangedOnDisk);
}

// A document in a folder where its owner may not create files is saved in place, its inode kept: the version
// that save leaves is the one the next save expects, and another program's rewrite after it is still seen.
TEST_F(DocumentChangedOnDiskTest, ASaveInPlaceIsTheVersionTheNextSaveExpects) {
  if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  const auto folders = testing::in_place_only_folders(folder.path, "alpha beta gamma");
  const auto& in_shared = folders.document;
  const auto& data = folders.data;
  const std::string failure = testing::run_unprivileged({}, [&]() -> std::string {
    FilesService nobodys(scope, data);
    struct stat before {};
    stat(in_shared.c_str(), &before);
    try {
      nobodys.read_text_keeping(in_shared.string(), "r1");
      nobodys.write_keeping_if_unchanged(in_shared.string(), "primeira versão, mais longa", "s1");
      nobodys.write_keeping_if_unchanged(in_shared.string(), "segunda", "s2");
    } catch (const std::exception& error) {
      return std::string("a save of our own version was refused: ") + error.what();
    }
    struct stat after {};
    stat(in_shared.c_str(), &after);
    if (after.st_ino != before.st_ino) return "not saved in place";
    rewrite_in_place(in_shared, "de outro programa");
    try {
      nobodys.write_keeping_if_unchanged(in_shared.string(), "terceira", "s3");
      return "written over the other program's change";
    } catch (const ChangedOnDisk&) {
    }
    return TemporaryFolder::contents(in_shared) == "de outro programa" ? "" : "the other program's text is gone";
  });
  EXPECT_EQ(failure, "");
}

}  // namespace
}  // namespace fabulanos
