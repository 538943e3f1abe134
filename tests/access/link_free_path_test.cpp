/*
 * Checks that opening files and making directories refuse symbolic links, both in the last place
 * and on the way. One table of opens runs against a direct function and a stepwise one, which must
 * agree on every row, and a further test covers the creation of directories.
 */
#include "access/link_free_path.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "temporary_tree.hpp"

namespace fabulanos {
namespace {

using Opener = std::function<FileDescriptor(const std::filesystem::path&, int, mode_t)>;

struct OpenCase {
  const char* name;
  const char* path;  // below the home directory
  int flags;
  int expected_error;  // 0 when the open succeeds
};

// ELOOP is the mark of a refused link, as against ENOENT for a name that is absent. The dangling
// row matters most: a plain O_CREAT would follow the link and create its target.
const OpenCase open_cases[] = {
    {"plain file", "real/notes.txt", O_RDONLY, 0},
    {"directory", "real", O_PATH | O_DIRECTORY, 0},
    {"missing file", "real/missing.txt", O_RDONLY, ENOENT},
    {"new file", "real/new.txt", O_WRONLY | O_CREAT, 0},
    {"link in the last place", "real/link-notes", O_RDONLY, ELOOP},
    {"link in the last place, opened as a path", "real/link-notes", O_PATH, ELOOP},
    {"new file through a link in the last place", "real/dangling", O_WRONLY | O_CREAT, ELOOP},
    {"link to a directory on the way", "link-real/notes.txt", O_RDONLY, ELOOP},
    {"link to a directory, opened as a directory", "link-real", O_PATH | O_DIRECTORY, ELOOP},
};

class LinkFreePath : public ::testing::Test {
 protected:
  // Link targets are relative to the directory holding the link; planted.txt is left missing so
  // that its appearance would betray a followed link.
  LinkFreePath() {
    tree_.write(home() / "real/notes.txt");
    std::filesystem::create_symlink("notes.txt", home() / "real/link-notes");
    std::filesystem::create_symlink("planted.txt", home() / "real/dangling");
    std::filesystem::create_directory_symlink("real", home() / "link-real");
  }
  const std::filesystem::path& home() const { return tree_.home; }

  void expect_cases(const Opener& open) {
    for (const auto& row : open_cases) {
      // Cleared so that an error left by an earlier row cannot pass for this one's.
      errno = 0;
      // The mode matters only to the rows with O_CREAT.
      const FileDescriptor opened = open(home() / row.path, row.flags, 0600);
      EXPECT_EQ(opened.valid() ? 0 : errno, row.expected_error) << row.name;
    }
    EXPECT_FALSE(std::filesystem::exists(home() / "real/planted.txt")) << "nothing was created through a link";
  }

  testing::TemporaryTree tree_;
};

TEST_F(LinkFreePath, OpensWhatHoldsNoLinkAndRefusesEveryLink) { expect_cases(open_link_free); }

// Gets a fresh tree from the fixture, so the file created by the other test's "new file" row is
// not there.
TEST_F(LinkFreePath, TheStepwiseFallbackAnswersAlike) { expect_cases(open_link_free_stepwise); }

TEST_F(LinkFreePath, MakesDirectoriesButNeverThroughALink) {
  EXPECT_EQ(make_directory_link_free(home() / "real/a/b/c", true, 0700), 0);
  EXPECT_TRUE(std::filesystem::is_directory(home() / "real/a/b/c"));
  EXPECT_EQ(make_directory_link_free(home() / "real/a/b/c", true, 0700), 0) << "an existing tree with parents";
  // Without the parents flag an existing directory is an error, as with plain mkdir; with it, the
  // line above expects success.
  EXPECT_EQ(make_directory_link_free(home() / "real/a/b/c", false, 0700), EEXIST);
  EXPECT_EQ(make_directory_link_free(home() / "real/x/y", false, 0700), ENOENT) << "a missing parent without parents";
  EXPECT_EQ(make_directory_link_free(home() / "real/notes.txt/d", true, 0700), ENOTDIR);

  // The link leads to a real directory, so following it would have created real/made; the checks
  // below confirm that neither target appeared.
  EXPECT_EQ(make_directory_link_free(home() / "link-real/made", true, 0700), ELOOP);
  EXPECT_EQ(make_directory_link_free(home() / "real/dangling", true, 0700), ELOOP);
  EXPECT_FALSE(std::filesystem::exists(home() / "real/made"));
  EXPECT_FALSE(std::filesystem::exists(home() / "real/planted.txt"));
}

}  // namespace
}  // namespace fabulanos
