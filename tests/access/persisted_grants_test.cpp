/*
 * Checks that file grants made while the application runs outlive it. Each Run compiles the access
 * list and starts a grants service on the tree's data directory, so two Runs in turn on one tree
 * act as a restart. A grant goes from the file scope into `.persisted-scope` and from there into
 * the next Run's scope.
 */
#include "access/persisted_grants.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

#include "access/access_error.hpp"
#include "access/build_access_control_list.hpp"
#include "temporary_tree.hpp"

namespace fabulanos {
namespace {

class PersistedGrants : public ::testing::Test {
 protected:
  // One run of the application: the compiled list with the saved grants restored.
  struct Run {
    explicit Run(const testing::TemporaryTree& tree)
        : acl(build_access_control_list(tree.directories, {"app://localhost"})),
          service(acl->file_scope(), tree.directories.data) {}

    bool admits(const std::filesystem::path& path) const {
      try {
        acl->file_scope().check(path);
        return true;
      } catch (const AccessError&) {
        return false;
      }
    }

    // Keep acl above service: the service is built from acl's file scope, and it must be destroyed
    // before that scope goes away.
    std::unique_ptr<AccessControlList> acl;
    PersistedGrantsService service;
  };

  PersistedGrants() {
    tree_.write(notes_);
    tree_.write(tree_.home / "other.txt");
  }

  // notes_ and grants_file_ are computed from tree_, so tree_ has to be declared first.
  testing::TemporaryTree tree_;
  std::filesystem::path notes_ = tree_.home / "notes.txt";
  std::filesystem::path grants_file_ = tree_.directories.data / ".persisted-scope";
};

TEST_F(PersistedGrants, GrantedFileStaysAllowedAfterRestart) {
  // The line feed and the byte 0xff, which is not valid UTF-8, check that a name is saved byte for
  // byte. No such file is created, so the grant rests on the path alone.
  const auto odd_name = tree_.home / "line\nbreak \xff.fabulano";
  {
    Run first(tree_);
    EXPECT_FALSE(first.admits(notes_));
    first.acl->file_scope().grant_file(notes_);
    first.acl->file_scope().grant_file(odd_name);
    EXPECT_TRUE(first.admits(notes_));
    EXPECT_TRUE(first.admits(odd_name));
    EXPECT_FALSE(first.admits(tree_.home / "other.txt")) << "a sibling";
    EXPECT_FALSE(first.admits(tree_.home)) << "the granted file's directory";
  }
  Run second(tree_);
  EXPECT_TRUE(second.admits(notes_));
  EXPECT_TRUE(second.admits(odd_name));
  EXPECT_FALSE(second.admits(tree_.home / "other.txt"));
}

TEST_F(PersistedGrants, UnreadableFileStartsWithTheCompiledScopeAlone) {
  struct Case {
    const char* name;
    void (*spoil)(const std::filesystem::path& file);
  };
  const Case cases[] = {
      {"foreign bytes", [](const std::filesystem::path& file) { std::ofstream(file) << "{\"files\":[]}"; }},
      {"cut short", [](const std::filesystem::path& file) { std::ofstream(file) << "fabulanos-grants 1\nF/x"; }},
      {"a directory", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }},
  };
  for (const auto& spoiled : cases) {
    {
      Run granting(tree_);
      granting.acl->file_scope().grant_file(notes_);
    }
    // The real grants file has to go first, since create_directory() in the last case would
    // otherwise meet an existing file.
    std::filesystem::remove_all(grants_file_);
    spoiled.spoil(grants_file_);
    Run next(tree_);
    EXPECT_FALSE(next.admits(notes_)) << spoiled.name;
    EXPECT_TRUE(next.admits(tree_.directories.data / "preferences.json")) << spoiled.name;
    std::filesystem::remove_all(grants_file_);
  }
}

TEST_F(PersistedGrants, GrantsFromConcurrentThreadsAllReachTheFile) {
  Run run(tree_);
  std::vector<std::thread> threads;
  threads.reserve(4);
  for (int thread = 0; thread < 4; ++thread) {
    // The thread number is captured by value because the loop changes it while earlier threads
    // still run.
    threads.emplace_back([&, thread] {
      for (int file = 0; file < 10; ++file) {
        const auto path = tree_.home / ("t" + std::to_string(thread) + "-" + std::to_string(file));
        run.acl->file_scope().grant_file(path);
        EXPECT_TRUE(run.admits(path));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // The file is read while run is still alive, so the grants must reach the disk without waiting
  // for a shutdown.
  const auto saved = read_persisted_grants(grants_file_);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->files.size(), 40u);
  EXPECT_EQ(*saved, run.acl->file_scope().runtime_grants().snapshot());
}

}  // namespace
}  // namespace fabulanos
