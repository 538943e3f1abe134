#include "platform/services/atomic_file_write.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "temporary_folder.hpp"

namespace fabulanos {
namespace {

using testing::TemporaryFolder;

mode_t permissions_of(const std::filesystem::path& file) {
  struct stat status {};
  stat(file.c_str(), &status);
  return status.st_mode & 07777;
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFileWrite, KeepsThePermissionsOfTheFileItReplaces) {
  TemporaryFolder folder;
  for (const mode_t mode : {0600, 0640, 0755}) {
    const auto file = folder.write("mundo.fabulano", "old");
    chmod(file.c_str(), mode);
    write_file_atomically(file, "new");
    EXPECT_EQ(TemporaryFolder::contents(file), "new");
    EXPECT_EQ(permissions_of(file), mode);
  }
}

// A child process saves two large documents in turn until it is killed at a random moment;
// each kill must leave the document whole (the old text or one of the two saves), with its
// permissions, and at most the save's own name beside it, which the next save removes.
TEST(AtomicFileWrite, AKillAtAnyMomentLeavesAWholeDocumentAndNothingThatStays) {
  TemporaryFolder folder;
  const auto document = folder.write("mundo.fabulano", "original");
  chmod(document.c_str(), 0600);
  const std::string first(3 << 20, 'a');
  const std::string second(2 << 20, 'b');
  const std::vector<std::string> allowed_names = {".mundo.fabulano.fabulanos-save", "mundo.fabulano"};
  std::mt19937 random(22);
  for (int kill_number = 0; kill_number < 40; ++kill_number) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (unsigned round = 0;; ++round) {
        try {
          write_file_atomically(document, round % 2 == 0 ? first : second);
        } catch (...) {
          _exit(2);
        }
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 30'000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child failed on its own";

    const auto contents = TemporaryFolder::contents(document);
    EXPECT_TRUE(contents == "original" || contents == first || contents == second)
        << "kill " << kill_number << " left " << contents.size() << " bytes";
    EXPECT_EQ(permissions_of(document), 0600u) << "kill " << kill_number;
    for (const auto& name : names_in(folder.path)) {
      EXPECT_TRUE(std::ranges::find(allowed_names, name) != allowed_names.end())
          << "kill " << kill_number << " left " << name;
    }
  }
  write_file_atomically(document, "final");
  EXPECT_EQ(names_in(folder.path), std::vector<std::string>{"mundo.fabulano"});
  EXPECT_EQ(TemporaryFolder::contents(document), "final");
  EXPECT_EQ(permissions_of(document), 0600u);
}

}  // namespace
}  // namespace fabulanos
