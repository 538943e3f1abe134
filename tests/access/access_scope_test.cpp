/*
 * Checks what an access control list built for a temporary directory tree admits: file paths,
 * named calls from a page, and URLs to open. A table gives each case an input and the refusal text
 * it should bring; the fixture fills in real directories and runs the matching check, and an empty
 * text stands for admission. Further tests cover the resolved path a check returns, the length
 * limit on paths, and the time that very long or deep paths take. The files and links the cases
 * rely on are made anew for each test.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "access/access_error.hpp"
#include "access/build_access_control_list.hpp"
#include "access/path_argument.hpp"
#include "temporary_tree.hpp"

namespace fabulanos {
namespace {

using namespace std::string_literals;

// Selects the check that perform runs on a row's input. The three call actions differ only in the
// page said to be calling.
enum class Action { path, call, foreign_page_call, other_window_call, open_url };

struct Row {
  const char* name;
  Action action;
  // A path, an operation name or a URL, depending on the action; placeholders such as {data} are
  // filled in by expand.
  std::string input;
  std::string base;      // base directory of a path, empty for none
  std::string expected;  // the rejection text; empty when the call is admitted
};

// Has to stand above the table, which copies it: objects of one file that need run-time
// initialization get it in the order of their definition.
const std::string traversal(traversal_message);

// Neighbouring rows often mark both sides of one rule: the localstorage directory itself is
// admitted but a file below it is not, and a link is judged by where it leads. In the NUL row the
// s suffix keeps the bytes behind the NUL in the input, while the refusal is read as a C string,
// so the expected text stops before it. The rows for foreign pages show one operation refused and
// five commands admitted from the same origin.
const Row rows[] = {
    {"preferences", Action::path, "{data}/preferences.json", "", ""},
    {"autosave copy", Action::path, "{data}/autosave.fabulano.json", "", ""},
    {"relative to a base", Action::path, "preferences.json", "{data}", ""},
    {"local data directory itself", Action::path, "{data}", "", ""},
    {"new file in a missing config directory", Action::path, "{config}/a/b.json", "", ""},
    {"log file", Action::path, "{data}/logs/run.log", "", ""},
    {"home file", Action::path, "{home}/notes.txt", "", "forbidden path: {home}/notes.txt"},
    {"new home file", Action::path, "{home}/new.fabulano", "", "forbidden path: {home}/new.fabulano"},
    {"name sharing the data directory's prefix", Action::path, "{data}-other/x", "", "forbidden path: {data}-other/x"},
    {"below localstorage", Action::path, "{data}/localstorage/app.localstorage", "",
     "forbidden path: {data}/localstorage/app.localstorage"},
    {"deep below WebKitCache", Action::path, "{data}/WebKitCache/Version 16/Records/x", "",
     "forbidden path: {data}/WebKitCache/Version 16/Records/x"},
    {"the localstorage directory itself, with a trailing slash", Action::path, "{data}/localstorage/", "", ""},
    {"cookies", Action::path, "{data}/cookies", "", "forbidden path: {data}/cookies"},
    {"grants file", Action::path, "{data}/.persisted-scope", "", "forbidden path: {data}/.persisted-scope"},
    {"grants file named through a base", Action::path, ".persisted-scope", "{data}",
     "forbidden path: {data}/.persisted-scope"},
    {"parent component", Action::path, "{data}/../dev.tovk.fabulanos/preferences.json", "", traversal},
    {"NUL byte", Action::path, "{data}/preferences.json\0/x"s, "", "forbidden path: {data}/preferences.json"},
    {"empty path", Action::path, "", "", "forbidden path: "},
    {"web view's disk cache below the cache directory", Action::path, "{cache}/WebKitCache/Version 16/Records/x", "",
     "forbidden path: {cache}/WebKitCache/Version 16/Records/x"},
    {"cache-storage salt below the cache directory", Action::path, "{cache}/CacheStorage/salt", "",
     "forbidden path: {cache}/CacheStorage/salt"},
    {"HSTS database below the cache directory", Action::path, "{cache}/hsts-storage.sqlite", "",
     "forbidden path: {cache}/hsts-storage.sqlite"},
    {"own file in the cache directory", Action::path, "{cache}/covers/a.png", "", ""},
    {"file URL", Action::path, "file://{data}/preferences.json", "", ""},
    {"file URL outside", Action::path, "file://{home}/notes.txt", "", "forbidden path: {home}/notes.txt"},
    {"file URL with an escaped parent component", Action::path, "file://{data}/%2E%2E/x", "", traversal},
    {"file URL of another host", Action::path, "file://server/x", "", "invalid file URL: file://server/x"},
    {"link to a file outside", Action::path, "{data}/link-out", "", "forbidden path: {data}/link-out"},
    {"through a linked directory", Action::path, "{data}/link-home/notes.txt", "",
     "forbidden path: {data}/link-home/notes.txt"},
    {"dangling link to outside", Action::path, "{data}/dangling", "", "forbidden path: {data}/dangling"},
    {"link into the web view's storage", Action::path, "{data}/link-storage", "",
     "forbidden path: {data}/link-storage"},
    {"link loop", Action::path, "{data}/loop", "", "forbidden path: {data}/loop"},
    {"link within the data directory", Action::path, "{data}/link-preferences", "", ""},
    {"granted operation", Action::call, "fileService.readText", "", ""},
    {"window destroy", Action::call, "windowService.destroy", "", ""},
    {"restart", Action::call, "processService.restart", "", ""},
    {"ungranted operation", Action::call, "windowService.setTitle", "",
     "Command windowService.setTitle not allowed by ACL"},
    {"foreign page", Action::foreign_page_call, "fileService.readText", "",
     "Command fileService.readText not allowed by ACL"},
    {"other window", Action::other_window_call, "keyValueStore.get", "",
     "Command keyValueStore.get not allowed by ACL"},
    {"build_pdf", Action::foreign_page_call, "build_pdf", "", ""},
    {"export_epub", Action::foreign_page_call, "export_epub", "", ""},
    {"build_zip", Action::foreign_page_call, "build_zip", "", ""},
    {"take_pending_file", Action::foreign_page_call, "take_pending_file", "", ""},
    {"can_self_update", Action::foreign_page_call, "can_self_update", "", ""},
    {"https", Action::open_url, "https://example.org/a?b", "", ""},
    {"mailto", Action::open_url, "mailto:someone@example.org", "", ""},
    {"tel", Action::open_url, "tel:+5511999999999", "", ""},
    {"http", Action::open_url, "http://example.org", "", ""},
    {"ftp", Action::open_url, "ftp://example.org/f", "", "Not allowed to open url ftp://example.org/f"},
    {"file", Action::open_url, "file:///etc/passwd", "", "Not allowed to open url file:///etc/passwd"},
    {"upper-case scheme", Action::open_url, "HTTPS://example.org", "", "Not allowed to open url HTTPS://example.org"},
};

class AccessScope : public ::testing::Test {
 protected:
  // The access control list already exists when this body runs, since members are initialized
  // first; the files and links appear in the tree afterwards.
  AccessScope() {
    const auto& data = tree_.directories.data;
    tree_.write(tree_.home / "notes.txt");
    tree_.write(data / "preferences.json");
    tree_.write(data / "localstorage/app.localstorage");
    std::filesystem::create_symlink(tree_.home / "notes.txt", data / "link-out");
    std::filesystem::create_directory_symlink(tree_.home, data / "link-home");
    // planted.txt is not created, so the link dangles; its target still lies outside the data
    // directory, and the row expects a refusal.
    std::filesystem::create_symlink(tree_.home / "planted.txt", data / "dangling");
    // Relative targets resolve from the directory that holds the link, so this one leads into the
    // data directory's own localstorage.
    std::filesystem::create_symlink("localstorage/app.localstorage", data / "link-storage");
    // Points at itself, so following it never arrives at a file.
    std::filesystem::create_symlink("loop", data / "loop");
    std::filesystem::create_symlink("preferences.json", data / "link-preferences");
  }

  std::string expand(std::string text) const {
    for (const auto& [name, path] :
         {std::pair{"{data}", tree_.directories.data}, std::pair{"{config}", tree_.directories.config},
          std::pair{"{cache}", tree_.directories.cache}, std::pair{"{home}", tree_.home}}) {
      for (auto at = text.find(name); at != std::string::npos; at = text.find(name)) {
        text.replace(at, std::string_view(name).size(), path.string());
      }
    }
    return text;
  }

  // Returns normally when the input is admitted; a refusal leaves as the exception thrown by the
  // check.
  void perform(const Row& row) const {
    const auto input = expand(row.input);
    const CallingPage main_page{"main", "main", "app://localhost/index.html"};
    switch (row.action) {
      case Action::path: {
        // An empty base in the row means no base at all, which differs from passing an empty path.
        const auto base = row.base.empty() ? std::nullopt : std::optional<std::filesystem::path>(expand(row.base));
        acl_->file_scope().check(parse_path_argument(input), base);
        break;
      }
      case Action::call:
        acl_->check_call(input, main_page);
        break;
      case Action::foreign_page_call:
        // Keeps the main page's first two fields and changes the origin alone, so a different
        // answer can only come from the origin.
        acl_->check_call(input, {"main", "main", "https://example.org/index.html"});
        break;
      case Action::other_window_call:
        // The reverse of the case above: the origin is the main page's, and the other two fields
        // change.
        acl_->check_call(input, {"second", "second", main_page.origin});
        break;
      case Action::open_url:
        acl_->url_scope().check(input);
        break;
    }
  }

  // Declared before acl_, which is built from its directories: members are initialized in order of
  // declaration and destroyed in reverse.
  testing::TemporaryTree tree_;
  std::unique_ptr<AccessControlList> acl_ = build_access_control_list(tree_.directories, {"app://localhost"});
};

TEST_F(AccessScope, AdmitsOrRefusesEachCase) {
  // One loop runs the whole table, and EXPECT_EQ lets it go on after a mismatch, with the row's
  // name to identify it. An exception of a type other than AccessError is not caught and fails the
  // test.
  for (const auto& row : rows) {
    std::string refusal;
    try {
      perform(row);
    } catch (const AccessError& error) {
      refusal = error.what();
    }
    EXPECT_EQ(refusal, expand(row.expected)) << row.name;
  }
}

TEST_F(AccessScope, AnswersTheResolvedPathForTheFileOperation) {
  const auto& data = tree_.directories.data;
  // The answer is the link's target and not the path asked for, so that the file operation works
  // on the very path that was judged.
  EXPECT_EQ(acl_->file_scope().check(data / "link-preferences"), data / "preferences.json");
  // Neither the directory nor the file exists, and the path still comes back, as a new file needs.
  EXPECT_EQ(acl_->file_scope().check(data / "missing/new.json"), data / "missing/new.json");
}

// A path below `directory` of exactly `length` bytes, in components the kernel takes.
std::string path_of_length(const std::filesystem::path& directory, std::size_t length) {
  // The length must exceed that of the directory, because the differences are unsigned. From a
  // directory of 20 bytes to 4095, the loop adds 20 components of 201 bytes with their slash,
  // which leaves 55: a slash and 54 letters.
  std::string path = directory.string();
  while (length - path.size() > 201) path += "/" + std::string(200, 'x');
  const std::size_t rest = length - path.size();
  // A single missing byte cannot be a slash with a name behind it, so it lengthens the last
  // component instead.
  path += rest == 1 ? "x" : "/" + std::string(rest - 1, 'x');
  return path;
}

TEST_F(AccessScope, TakesPathsUpToTheKernelsLimitAndRefusesLongerOnes) {
  const auto& data = tree_.directories.data;
  // 4095 bytes is the longest path that fits Linux's PATH_MAX of 4096, which counts the closing
  // NUL. No such file exists; only the admission is tested.
  EXPECT_NO_THROW(acl_->file_scope().check(parse_path_argument(path_of_length(data, 4095))));
  // The path behind the URL prefix has 4096 bytes by itself, so it is over the limit whether or
  // not the prefix counts.
  for (const auto& refused : {path_of_length(data, 4096), "file://" + path_of_length(data, 4096)}) {
    try {
      acl_->file_scope().check(parse_path_argument(refused));
      ADD_FAILURE() << "an overlong path was admitted";
    } catch (const AccessError& error) {
      EXPECT_STREQ(error.what(), "path too long: more than 4095 bytes");
    }
  }
  try {
    // The base alone is within the limit; joined with a slash and the 16 bytes of the name it
    // comes to 4107.
    acl_->file_scope().check("preferences.json", path_of_length(data, 4090));
    ADD_FAILURE() << "a base and a path together longer than the limit were admitted";
  } catch (const AccessError& error) {
    EXPECT_STREQ(error.what(), "path too long: more than 4095 bytes");
  }
}

TEST_F(AccessScope, AnswersVeryLongPathsQuickly) {
  const auto& data = tree_.directories.data;
  // Grows to more than 200,000 bytes, far past the limit, so a check that walked the components
  // before looking at the length would show in the time.
  std::string hundred_thousand_components = data.string();
  for (int component = 0; component < 100'000; ++component) hundred_thousand_components += "/a";
  auto started = std::chrono::steady_clock::now();
  EXPECT_THROW(acl_->file_scope().check(parse_path_argument(hundred_thousand_components)), AccessError);
  // Goes to the scope without parse_path_argument, so the scope has to refuse the length by
  // itself.
  EXPECT_THROW(acl_->file_scope().check(hundred_thousand_components), AccessError);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));

  // About the deepest tree a path within the limit can name, every directory of it real,
  // reached once directly and once through a link.
  constexpr const char* level = "level-of-a-deep-tree";
  std::filesystem::path deep = data;
  // Each level is made relative to a descriptor of its parent, so the calls take one short name
  // and not the whole growing path.
  int descriptor = open(data.c_str(), O_PATH | O_DIRECTORY);
  // A level adds 21 bytes with its slash. Stopping while two names of 20 bytes no longer fit
  // leaves the path at least 19 bytes short of the limit.
  while (deep.native().size() + 2 * std::strlen(level) <= max_path_length) {
    mkdirat(descriptor, level, 0700);
    const int below = openat(descriptor, level, O_PATH | O_DIRECTORY);
    // The parent is closed as soon as its child is open, so descriptors do not pile up over the
    // many levels.
    close(descriptor);
    descriptor = below;
    deep /= level;
  }
  close(descriptor);
  std::filesystem::create_symlink(deep, data / "deep-link");
  // Restarted here so that building the tree does not count against the limit of one second.
  started = std::chrono::steady_clock::now();
  for (int round = 0; round < 5; ++round) {
    // The direct path and the link must give the same answer; ten checks in all share the second.
    EXPECT_EQ(acl_->file_scope().check(deep), deep);
    EXPECT_EQ(acl_->file_scope().check(data / "deep-link"), deep);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

}  // namespace
}  // namespace fabulanos
