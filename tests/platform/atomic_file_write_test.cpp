#include "platform/services/atomic_file_write.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <span>
#include <thread>
#include <vector>

#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/inotify.h>
#include <sys/mount.h>

#include <fstream>
#include <iostream>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/services/recovery_copies.hpp"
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

// The application data directory of nobody, who saves, in `root`.
std::filesystem::path nobodys_data_folder(const TemporaryFolder& root) {
  auto data = root.path / "dados";
  std::filesystem::create_directory(data);
  if (chown(data.c_str(), nobody_uid, nobody_gid) != 0) ADD_FAILURE() << "cannot give " << data << " to nobody";
  chmod(data.c_str(), 0700);
  return data;
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The store of recovery copies in a data folder, where saves in place keep their copies.
struct CopyStore {
  explicit CopyStore(const std::filesystem::path& data)
      : folder(data / "recovery-copies"), copies(folder, std::nullopt) {}
  std::filesystem::path folder;
  RecoveryCopies copies;
};

// A record of the store: its first line, parsed, and the text after it.
struct StoredRecord {
  nlohmann::json start;
  std::string text;
};

StoredRecord record_in(const std::filesystem::path& file) {
  const auto contents = TemporaryFolder::contents(file);
  const auto line_end = contents.find('\n');
  if (line_end == std::string::npos) return {nullptr, contents};
  return {nlohmann::json::parse(contents.substr(0, line_end), nullptr, false), contents.substr(line_end + 1)};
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
  // The saved document's mode and group.
  mode_t saved_mode;
  gid_t saved_group;
};

const IdentityCase identity_cases[] = {
    {"a name of 250 bytes", std::string(241, 'm') + ".fabulano", 0755, nobody_uid, 0644, nobody_uid, nobody_gid, false,
     false, true, 0644, nobody_gid},
    {"a read-only document", "mundo.fabulano", 0755, nobody_uid, 0444, nobody_uid, nobody_gid, false, false, false,
     0444, nobody_gid},
    {"a writable document in a read-only folder", "mundo.fabulano", 0555, nobody_uid, 0640, nobody_uid, nobody_gid,
     false, false, true, 0640, nobody_gid},
    {"a document of a shared group", "mundo.fabulano", 0755, nobody_uid, 0660, nobody_uid, shared_gid, false, true,
     true, 0660, shared_gid},
    // The group's access must not pass to ours.
    {"a document of a group we are not in", "mundo.fabulano", 0755, nobody_uid, 0664, nobody_uid, shared_gid, false,
     false, true, 0604, nobody_gid},
    {"a document of a group we are not in, in a read-only folder", "mundo.fabulano", 0555, nobody_uid, 0660, nobody_uid,
     shared_gid, false, false, true, 0660, shared_gid},
    {"another user's file under the save name in a sticky folder", "mundo.fabulano", 01777, 0, 0600, nobody_uid,
     nobody_gid, true, false, true, 0600, nobody_gid},
    {"another user's file under the save name in our own folder", "mundo.fabulano", 0755, nobody_uid, 0600, nobody_uid,
     nobody_gid, true, false, true, 0600, nobody_gid},
    {"another user's shared document in a sticky folder", "mundo.fabulano", 01777, 0, 0660, other_uid, shared_gid,
     false, true, true, 0660, shared_gid},
};

// Saves as an unprivileged user, on file systems with and without unnamed files: the document
// keeps its name, mode, group and owner (the group's access going with the group where we may not
// keep it), is refused where writing it in place would be, and nothing but another user's file
// (left alone) sits beside it afterwards, nor in the folder of the copies of saves in place.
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
      const CopyStore store(nobodys_data_folder(root));
      const auto copy = store.copies.copy_of(document, document.native());

      const ChildSetting setting{row.member_of_shared_group ? std::vector<gid_t>{shared_gid} : std::vector<gid_t>{},
                                 without_unnamed_files};
      const std::string failure = testing::run_unprivileged(setting, [&]() -> std::string {
        try {
          write_file_atomically(document, "novo", &copy);
          return row.saved ? "" : "saved";
        } catch (const ServiceError& error) {
          std::string text = error.what();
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
      EXPECT_EQ(status.st_mode & 07777, row.saved_mode) << label;
      EXPECT_EQ(status.st_gid, row.saved_group) << label;
      if (row.document_owner == other_uid) {
        EXPECT_EQ(status.st_uid, other_uid) << label;
      }
      std::vector<std::string> expected_names = {row.document};
      if (row.squatter) expected_names.push_back(squatter.filename());
      std::sort(expected_names.begin(), expected_names.end());
      EXPECT_EQ(names_in(folder), expected_names) << label;
      if (row.squatter) {
        EXPECT_EQ(TemporaryFolder::contents(squatter), "alheio") << label;
      }
      if (std::filesystem::exists(store.folder)) {
        EXPECT_EQ(names_in(store.folder), std::vector<std::string>{}) << label;
        EXPECT_EQ(permissions_of(store.folder), 0700u) << label;
      }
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
    if (length > 0)
      seen = stat((folder.path / reinterpret_cast<const inotify_event*>(events)->name).c_str(), &copy) == 0;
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

// A document of one universe, "mundo-1", holding `body`.
std::string document_text(const std::string& body) {
  return R"({"schemaVersion":1,"universe":{"id":"mundo-1","texto":")" + body + "\"}}";
}

// What a start finds after a save in place was stopped: the document (old text or new) or, where
// the document holds neither, the copy of the new text it offers; or nothing left to recover.
enum class StartFinds { old_text, new_text, copy_offered, broken_copy, lost };

StartFinds what_a_start_finds(const std::filesystem::path& document, const CopyStore& store,
                              const std::string& old_text, const std::string& new_text) {
  const auto copy = store.copies.interrupted_save_of(document, document.native());
  const bool has_copy = copy.has_value();
  if (has_copy) {
    const auto [start, text] = record_in(*copy);
    if (text != new_text || start.value("document", "") != document.native() ||
        start.value("reason", "") != "interruptedSave" || start.value("universeId", "") != "mundo-1" ||
        permissions_of(*copy) != 0600u) {
      return StartFinds::broken_copy;
    }
  }
  const auto on_disk = TemporaryFolder::contents(document);
  if (on_disk == new_text) return StartFinds::new_text;
  if (has_copy) return StartFinds::copy_offered;
  return on_disk == old_text ? StartFinds::old_text : StartFinds::lost;
}

// A document of nobody's in a folder where nobody may not create files, so saves are written in
// place, and nobody's data folder for their copies.
struct InPlaceSetting {
  TemporaryFolder root;
  std::filesystem::path folder = root.path / "pasta";
  std::filesystem::path document = folder / "mundo.fabulano";
  CopyStore store{nobodys_data_folder(root)};
  RecoveryCopies::DocumentCopy copy = store.copies.copy_of(document, document.native());

  // The folder may be a file system of its own, mounted before.
  void lay_out(const std::string& old_text) const {
    chmod(root.path.c_str(), 0755);
    std::filesystem::create_directories(folder);
    restore(old_text);
    if (chown(document.c_str(), nobody_uid, nobody_gid) != 0 || chown(folder.c_str(), nobody_uid, nobody_gid) != 0) {
      ADD_FAILURE() << "cannot give the document to nobody";
    }
    chmod(document.c_str(), 0644);
    chmod(folder.c_str(), 0555);
  }
  // The same file, as the next save finds it.
  void restore(const std::string& old_text) const {
    std::ofstream(document, std::ios::binary | std::ios::trunc) << old_text;
    if (std::filesystem::exists(store.folder)) {
      for (const auto& name : names_in(store.folder)) std::filesystem::remove(store.folder / name);
    }
  }
  bool has_copies() const { return std::filesystem::exists(store.folder) && !names_in(store.folder).empty(); }
};

using Clock = std::chrono::steady_clock;

// A save in place by nobody, watched for its changes of the document (setting space aside for the
// new text counts as one). It runs at the lowest priority on the processor it shares with the
// test, which takes that processor from it at once to kill it when it was meant to.
class WatchedSave {
 public:
  WatchedSave(const InPlaceSetting& setting, const std::string& text) : watch_(inotify_init1(IN_CLOEXEC)) {
    inotify_add_watch(watch_, setting.document.c_str(), IN_MODIFY | IN_CLOSE_WRITE);
    child_ = testing::start_unprivileged_child({}, [&] {
      if (setpriority(PRIO_PROCESS, 0, 19) != 0) _exit(1);
      try {
        write_file_atomically(setting.document, text, &setting.copy);
      } catch (...) {
        _exit(1);
      }
    });
  }
  ~WatchedSave() { close(watch_); }
  WatchedSave(const WatchedSave&) = delete;
  WatchedSave& operator=(const WatchedSave&) = delete;

  void wait_for_first_change() const {
    pollfd change{watch_, POLLIN, 0};
    EXPECT_EQ(poll(&change, 1, 60'000), 1) << "the save never changed the document";
  }
  // When the save changed the document first and last, as seen here.
  std::pair<Clock::time_point, Clock::time_point> follow_changes() const {
    std::optional<Clock::time_point> first;
    Clock::time_point last;
    alignas(inotify_event) char events[4096];
    for (ssize_t length; (length = read(watch_, events, sizeof events)) > 0;) {
      const auto now = Clock::now();
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if (event->mask & IN_CLOSE_WRITE) return {first.value_or(now), last};
        if (!first) first = now;
        last = now;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    ADD_FAILURE() << "the save never closed the document";
    return {};
  }
  void kill_after(Clock::duration delay) const {
    std::this_thread::sleep_for(delay);
    kill(child_, SIGKILL);
  }
  // True when the save ended by itself, successfully.
  bool wait() const {
    int status = 0;
    waitpid(child_, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  const Clock::time_point started = Clock::now();

 private:
  int watch_;
  pid_t child_ = -1;
};

// Keeps the test on the processor it runs on, and its children with it.
class OnOneProcessor {
 public:
  OnOneProcessor() {
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
  }
  ~OnOneProcessor() { sched_setaffinity(0, sizeof before_, &before_); }
  OnOneProcessor(const OnOneProcessor&) = delete;
  OnOneProcessor& operator=(const OnOneProcessor&) = delete;

 private:
  cpu_set_t before_{};
};

// Saves of 20 MB in place (growing and shrinking the document) stopped by kills spread over the
// steps of such a save, as timed by one that runs to its end: most while the document is being
// changed, some while it is flushed and the copy removed, some from the start of the save on.
// After each, a start finds the document's old text or its new one, or a whole copy of the new
// text to offer.
TEST(AtomicFileWrite, AKillDuringASaveInPlaceLosesNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  InPlaceSetting setting;
  const std::string old_text = document_text(std::string(20 << 20, 'a'));
  const std::string texts[] = {document_text(std::string(21 << 20, 'b')), document_text(std::string(12 << 20, 'c'))};
  setting.lay_out(old_text);
  const OnOneProcessor processor;

  struct Spread {
    bool from_first_change;  // else from the start
    Clock::duration begin, length;
    int kills;
  };
  std::map<StartFinds, int> found;
  int kills = 0, copies_beside_new_text = 0, copies_beside_a_broken_document = 0;
  for (std::size_t which = 0; which < std::size(texts); ++which) {
    const auto& text = texts[which];
    Clock::duration to_first_change, changing, after_changing;
    {
      WatchedSave whole(setting, text);
      const auto [first, last] = whole.follow_changes();
      ASSERT_TRUE(whole.wait()) << "the save failed";
      to_first_change = first - whole.started;
      changing = last - first;
      after_changing = Clock::now() - last;
    }
    ASSERT_EQ(TemporaryFolder::contents(setting.document), text);
    ASSERT_FALSE(setting.has_copies()) << "the copy stayed after the save";

    const Spread spreads[] = {{true, {}, changing, 12},
                              {true, changing, after_changing, 4},
                              {false, {}, to_first_change + changing + after_changing, 4}};
    for (const auto& spread : spreads) {
      for (int slot = 0; slot < spread.kills; ++slot, ++kills) {
        setting.restore(old_text);
        {
          WatchedSave save(setting, text);
          if (spread.from_first_change) save.wait_for_first_change();
          save.kill_after(spread.begin + spread.length * (2 * slot + 1) / (2 * spread.kills));
          save.wait();
        }
        const auto finds = what_a_start_finds(setting.document, setting.store, old_text, text);
        ++found[finds];
        if (finds == StartFinds::new_text && setting.has_copies()) ++copies_beside_new_text;
        if (finds == StartFinds::copy_offered && TemporaryFolder::contents(setting.document) != old_text) {
          ++copies_beside_a_broken_document;
        }
        EXPECT_NE(finds, StartFinds::lost) << "text " << which << ", kill " << kills << " left the document "
                                           << std::filesystem::file_size(setting.document) << " bytes long";
        EXPECT_NE(finds, StartFinds::broken_copy) << "text " << which << ", kill " << kills;
        EXPECT_EQ(permissions_of(setting.document), 0644u);
      }
    }
  }
  std::cout << "kills: " << kills << "; old text " << found[StartFinds::old_text] << ", new text "
            << found[StartFinds::new_text] << " (with its copy still beside it " << copies_beside_new_text
            << "), copy offered " << found[StartFinds::copy_offered] << " (beside a document neither old nor new "
            << copies_beside_a_broken_document << "), lost " << found[StartFinds::lost] << ", broken copy "
            << found[StartFinds::broken_copy] << "\n";
}

// A tmpfs of a few pages, to be filled.
class SmallFileSystem {
 public:
  SmallFileSystem(const std::filesystem::path& at, std::size_t bytes) : path_(at) {
    std::filesystem::create_directories(at);
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(path_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
};

struct FullDiskCase {
  const char* name;
  bool copies_disk_full;
  bool documents_disk_full;
  // The file system cannot set space aside before the write (fallocate).
  bool without_preallocation;
  bool document_unchanged;
  bool copy_kept;
  std::string error_ends;  // after "cannot save <document>: "; <copy> stands for its path
};

const FullDiskCase full_disk_cases[] = {
    {"the copy's disk is full", true, false, false, true, false,
     "the new text could not be kept first (cannot save <copy>: No space left on device); the document on disk is "
     "unchanged"},
    {"the document's disk is full", false, true, false, true, true,
     "No space left on device; the document on disk is unchanged, and the new text is kept in <copy>"},
    {"the document's disk fills during the write", false, true, true, false, true,
     "No space left on device; the document on disk may be incomplete, and the new text is kept in <copy>"},
};

// A save in place that runs out of space: the error says what is on disk, and a start after it
// finds the old text or a whole copy of the new one; alike for a text given whole and in pieces
// (a save that edits the last one).
TEST(AtomicFileWrite, AFullDiskDuringASaveInPlaceLosesNothingAndSaysWhatIsOnDisk) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting small file systems and acting as another user need root";
  const std::string old_text = document_text(std::string(64 << 10, 'a'));
  const std::string new_text = document_text(std::string(1 << 20, 'b'));
  const std::string_view whole = new_text;
  const std::string_view pieces[] = {whole.substr(0, 10), whole.substr(10, 300 << 10), whole.substr(10 + (300 << 10))};
  const std::span<const std::string_view> texts[] = {std::span(&whole, 1), pieces};
  for (const auto& row : full_disk_cases)
    for (const auto written : texts) {
      SCOPED_TRACE(written.size() == 1 ? "whole" : "in pieces");
      InPlaceSetting setting;
      std::optional<SmallFileSystem> full_copies, full_documents;
      if (row.copies_disk_full) full_copies.emplace(setting.store.folder, 64 << 10);
      if (row.documents_disk_full) full_documents.emplace(setting.folder, 256 << 10);
      if ((full_copies && !full_copies->mounted()) || (full_documents && !full_documents->mounted())) {
        GTEST_SKIP() << "cannot mount a tmpfs here";
      }
      if (full_copies) {
        ASSERT_EQ(chown(setting.store.folder.c_str(), nobody_uid, nobody_gid), 0);
        chmod(setting.store.folder.c_str(), 0700);
      }
      setting.lay_out(old_text);

      ChildSetting child;
      child.without_preallocation = row.without_preallocation;
      const std::string failure = testing::run_unprivileged(child, [&]() -> std::string {
        try {
          write_file_atomically(setting.document, written, &setting.copy);
          return "saved";
        } catch (const std::exception& error) {
          return error.what();
        }
      });
      const std::array<std::string_view, 1> whole_text = {new_text};
      const auto record = setting.store.folder / recovery_copy_name(setting.document.native(), whole_text);
      std::string expected = "cannot save " + setting.document.string() + ": " + row.error_ends;
      if (const auto at = expected.find("<copy>"); at != std::string::npos) expected.replace(at, 6, record);
      EXPECT_EQ(failure, expected) << row.name;

      if (row.document_unchanged) {
        EXPECT_EQ(TemporaryFolder::contents(setting.document), old_text) << row.name;
      }
      const auto finds = what_a_start_finds(setting.document, setting.store, old_text, new_text);
      EXPECT_EQ(finds, row.copy_kept ? StartFinds::copy_offered : StartFinds::old_text) << row.name;
      EXPECT_EQ(names_in(setting.folder), std::vector<std::string>{"mundo.fabulano"}) << row.name;
      EXPECT_EQ(names_in(setting.store.folder),
                row.copy_kept ? std::vector<std::string>{record.filename()} : std::vector<std::string>{})
          << row.name;
    }
}

}  // namespace
}  // namespace fabulanos
