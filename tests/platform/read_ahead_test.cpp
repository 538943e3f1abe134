/*
 * Checks that a file read in advance is handed over only while it is still the same file. A test
 * starts the read, may change the file, and then takes the result with a freshly opened
 * descriptor, getting nothing if the file can no longer be vouched for. The last test goes through
 * the files service, where a refused read ahead has to end in a normal read. The sleeps matter:
 * files must be over a second old before the read, and the read must end before the change.
 */
#include "platform/services/read_ahead.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "access/file_scope.hpp"
#include "platform/services/files_service.hpp"
#include "platform/services/read_file_contents.hpp"
#include "temporary_folder.hpp"

namespace fabulanos {
namespace {

using testing::TemporaryFolder;

// Marks what the read ahead answered, so that a fresh read cannot pass for it.
std::string read_marked(const FileDescriptor& descriptor, const std::filesystem::path& file) {
  // The prefix gets into the result only through this function, so a result carrying it was read
  // ahead.
  return "ahead:" + read_file_contents(descriptor, file);
}

struct Case {
  const char* name;
  // Done to the file (written over a second ago) after its read ahead.
  std::function<void(const TemporaryFolder&, const std::filesystem::path&)> after_read;
  const char* taken;  // nullptr: nothing handed over
};

TEST(ReadAhead, HandsOverOnlyAnUnchangedFileOnce) {
  TemporaryFolder folder;
  const Case cases[] = {
      {"unchanged", [](const TemporaryFolder&, const std::filesystem::path&) {}, "ahead:mundo"},
      {"rewritten in place, same size",
       [](const TemporaryFolder& f, const std::filesystem::path& file) { f.write(file.filename(), "MUNDO"); }, nullptr},
      {"replaced by a rename",
       [](const TemporaryFolder& f, const std::filesystem::path& file) {
         // The new file has the same name, size and text, so comparing those would not reveal the
         // swap.
         const auto next = f.write("next", "mundo");
         std::filesystem::rename(next, file);
       },
       nullptr},
      {"its change time touched alone",
       [](const TemporaryFolder&, const std::filesystem::path& file) {
         // Adding a permission updates the change time but leaves the text and the modification
         // time alone.
         std::filesystem::permissions(file, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
       },
       nullptr},
  };
  std::vector<std::filesystem::path> files;
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    files.push_back(folder.write("mundo" + std::to_string(index) + ".fabulano", "mundo"));
  }
  // Older than the read by more than the settling time.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));

  for (std::size_t index = 0; index < std::size(cases); ++index) {
    const Case& row = cases[index];
    ReadAhead ahead;
    ahead.start(files[index], read_marked);
    // Asking for another path gives nothing and leaves the result in place, as the successful take
    // below shows.
    ASSERT_FALSE(ahead.take(folder.path / "other.fabulano", open_for_reading(files[index]))) << row.name;
    // Lets the read end before the change.
    const auto first = ahead.take(files[index], open_for_reading(files[index]));
    ASSERT_TRUE(first) << row.name;
    // The take above used up the first result, so the change is tried against a second read.
    ahead.start(files[index], read_marked);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    row.after_read(folder, files[index]);
    const auto taken = ahead.take(files[index], open_for_reading(files[index]));
    if (row.taken == nullptr) {
      EXPECT_FALSE(taken) << row.name;
    } else {
      EXPECT_EQ(taken.value_or("nothing"), row.taken) << row.name;
    }
    // Holds for each row: a result is gone after one take, whether it was handed over or refused.
    EXPECT_FALSE(ahead.take(files[index], open_for_reading(files[index]))) << row.name << ": taken twice";
  }
}

TEST(ReadAhead, LeavesAFileWrittenJustBeforeToBeReadAgain) {
  TemporaryFolder folder;
  const auto file = folder.write("mundo.fabulano", "mundo");
  ReadAhead ahead;
  ahead.start(file, read_marked);
  // A file this fresh could be written again without its timestamps showing it, so nothing is
  // handed over even though it did not change.
  EXPECT_FALSE(ahead.take(file, open_for_reading(file)));
}

TEST(ReadAhead, FilesServiceReadsTheTextAsItIsWhenTheFileChangedAfterItsReadAhead) {
  TemporaryFolder folder;
  const FileScope scope({{folder.path, {}}, {folder.path, {"**"}}}, {});
  FilesService files(scope, folder.path / "dados");
  // Starts with a UTF-8 byte order mark and holds a lone E9 byte, which is not valid UTF-8.
  const auto document = folder.write("mundo.fabulano",
                                     "\xEF\xBB\xBF"
                                     "caf\xE9 antigo");
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));

  files.read_text_ahead(document.string());
  // The text read ahead gets the same treatment as any other: the mark is dropped and the bad byte
  // becomes U+FFFD, EF BF BD.
  EXPECT_EQ(files.read_text(document.string()), "caf\xEF\xBF\xBD antigo");

  files.read_text_ahead(document.string());
  // Gives the read time to finish with the old text, so that returning it would be noticed below.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  folder.write("mundo.fabulano", "café novo!");
  EXPECT_EQ(files.read_text(document.string()), "café novo!");
}

}  // namespace
}  // namespace fabulanos
