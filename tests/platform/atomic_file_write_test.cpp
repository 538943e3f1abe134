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

#include <sys/inotify.h>

#include "platform/services/service_error.hpp"
#include "temporary_folder.hpp"
#include "unprivileged_child.hpp"

namespace fabulanos {
namespace {

using testing::ChildSetting;
using testing::nobody_gid;
using testing::nobody_uid;
using testing::TemporaryFolder;

// Another user, and a group nobody belongs to unless a test adds it.
constexpr uid_t other_uid = 65533;
constexpr gid_t shared_gid = 65530;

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
  const std::vector<std::string> allowed_names = {save_name_for("mundo.fabulano"), "mundo.fabulano"};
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

struct IdentityCase {
  const char* name;
  std::string document;  // its name in the folder
  mode_t folder_mode;
  uid_t folder_owner;
  mode_t document_mode;
  uid_t document_owner;
  gid_t document_group;
  // A file of another user under the document's save name.
  bool squatter;
  // Whether nobody, who saves, belongs to the shared group.
  bool member_of_shared_group;
  bool saved;  // else refused with the system's "Permission denied"
};

const IdentityCase identity_cases[] = {
    {"a name of 250 bytes", std::string(241, 'm') + ".fabulano", 0755, nobody_uid, 0644, nobody_uid, nobody_gid,
     false, false, true},
    {"a read-only document", "mundo.fabulano", 0755, nobody_uid, 0444, nobody_uid, nobody_gid, false, false, false},
    {"a writable document in a read-only folder", "mundo.fabulano", 0555, nobody_uid, 0640, nobody_uid, nobody_gid,
     false, false, true},
    {"a document of a shared group", "mundo.fabulano", 0755, nobody_uid, 0660, nobody_uid, shared_gid, false, true,
     true},
    {"another user's file under the save name in a sticky folder", "mundo.fabulano", 01777, 0, 0600, nobody_uid,
     nobody_gid, true, false, true},
    {"another user's file under the save name in our own folder", "mundo.fabulano", 0755, nobody_uid, 0600,
     nobody_uid, nobody_gid, true, false, true},
    {"another user's shared document in a sticky folder", "mundo.fabulano", 01777, 0, 0660, other_uid, shared_gid,
     false, true, true},
};

// Saves as an unprivileged user, on file systems with and without unnamed files: the document
// keeps its name, mode, group and owner, is refused where writing it in place would be, and
// nothing but another user's file (left alone) sits beside it afterwards.
TEST(AtomicFileWrite, ASaveKeepsTheDocumentsIdentity) {
  if (geteuid() != 0) GTEST_SKIP() << "setting up other users' files needs root";
  for (const bool without_unnamed_files : {false, true}) {
    for (const auto& row : identity_cases) {
      const std::string label = std::string(row.name) + (without_unnamed_files ? ", without O_TMPFILE" : "");
      TemporaryFolder root;
      chmod(root.path.c_str(), 0755);
      const auto folder = root.path / "pasta";
      std::filesystem::create_directory(folder);
      const auto document = folder / row.document;
      root.write("pasta/" + row.document, "antigo");
      ASSERT_EQ(chown(document.c_str(), row.document_owner, row.document_group), 0);
      chmod(document.c_str(), row.document_mode);
      const auto squatter = folder / save_name_for(row.document);
      if (row.squatter) {
        root.write("pasta/" + squatter.filename().string(), "alheio");
        ASSERT_EQ(chown(squatter.c_str(), other_uid, other_uid), 0);
      }
      ASSERT_EQ(chown(folder.c_str(), row.folder_owner, row.folder_owner), 0);
      chmod(folder.c_str(), row.folder_mode);

      const ChildSetting setting{row.member_of_shared_group ? std::vector<gid_t>{shared_gid} : std::vector<gid_t>{},
                                 without_unnamed_files};
      const std::string failure = testing::run_unprivileged(setting, [&]() -> std::string {
        try {
          write_file_atomically(document, "novo");
          return row.saved ? "" : "saved";
        } catch (const ServiceError& error) {
          const std::string text = error.what();
          if (!row.saved && text == "cannot save " + document.string() + ": Permission denied") return "";
          return text;
        } catch (const std::exception& error) {
          return error.what();
        }
      });
      EXPECT_EQ(failure, "") << label;

      EXPECT_EQ(TemporaryFolder::contents(document), row.saved ? "novo" : "antigo") << label;
      struct stat status {};
      ASSERT_EQ(stat(document.c_str(), &status), 0) << label;
      EXPECT_EQ(status.st_mode & 07777, row.document_mode) << label;
      EXPECT_EQ(status.st_gid, row.document_group) << label;
      if (row.document_owner == other_uid) EXPECT_EQ(status.st_uid, other_uid) << label;
      std::vector<std::string> expected_names = {row.document};
      if (row.squatter) expected_names.push_back(squatter.filename());
      std::sort(expected_names.begin(), expected_names.end());
      EXPECT_EQ(names_in(folder), expected_names) << label;
      if (row.squatter) EXPECT_EQ(TemporaryFolder::contents(squatter), "alheio") << label;
    }
  }
}

// Where the copy must be written under a name, no one may open it while it is readable to more
// people than the document: the child is stopped as soon as the copy appears, and whenever it
// holds a byte it has the document's mode and group already.
TEST(AtomicFileWrite, ANamedCopyHasTheDocumentsModeBeforeItsFirstByte) {
  if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  TemporaryFolder folder;
  chmod(folder.path.c_str(), 0755);
  ASSERT_EQ(chown(folder.path.c_str(), nobody_uid, nobody_gid), 0);
  const auto document = folder.write("mundo.fabulano", "antigo");
  ASSERT_EQ(chown(document.c_str(), nobody_uid, shared_gid), 0);
  chmod(document.c_str(), 0640);
  const std::string contents(8 << 20, 'x');

  // The child could be done before it is stopped on a machine under load: then look again.
  struct stat copy {};
  bool seen = false;
  for (int attempt = 0; attempt < 3 && !seen; ++attempt) {
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder.path.c_str(), IN_CREATE), 0);
    const pid_t child = testing::start_unprivileged_child(ChildSetting{{shared_gid}, true}, [&] {
      try {
        write_file_atomically(document, contents);
      } catch (...) {
        _exit(1);
      }
    });
    ASSERT_GT(child, 0);
    alignas(inotify_event) char events[4096];
    const ssize_t length = read(watch, events, sizeof events);
    kill(child, SIGSTOP);
    int status = 0;
    waitpid(child, &status, WUNTRACED);
    if (length > 0) seen = stat((folder.path / reinterpret_cast<const inotify_event*>(events)->name).c_str(), &copy) == 0;
    kill(child, SIGCONT);
    waitpid(child, &status, 0);
    close(watch);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save failed";
  }
  ASSERT_TRUE(seen) << "the copy was never seen while being written";
  EXPECT_EQ(copy.st_mode & 07777 & ~0640u, 0u) << "the copy could be opened by more people than the document";
  if (copy.st_size > 0) {
    EXPECT_EQ(copy.st_mode & 07777, 0640u);
    EXPECT_EQ(copy.st_gid, shared_gid);
  }
  EXPECT_EQ(TemporaryFolder::contents(document).size(), contents.size());
}

}  // namespace
}  // namespace fabulanos
