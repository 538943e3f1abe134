/*
 * Checks the decision whether the program may replace itself, made from two inputs: whether an
 * updater entry exists and where the executable lies. A table covers the decision, and a second
 * test looks up the path of the running process.
 */
#include "lib/can_self_update.hpp"

#include <gtest/gtest.h>

namespace fabulanos {
namespace {

struct SelfUpdateCase {
  const char* name;
  bool has_updater_entry;
  std::optional<std::filesystem::path> executable;
  bool expected;
};

// The component must equal WindowsApps exactly, at whatever depth, so /opt/WindowsApps2/fabulanos
// and /opt/windowsapps/fabulanos still give true. Both inputs must agree: an unknown executable
// gives false even when the entry exists.
const SelfUpdateCase self_update_cases[] = {
    {"ordinary install", true, "/usr/bin/fabulanos", true},
    {"WindowsApps directly above", true, "/opt/WindowsApps/fabulanos", false},
    {"WindowsApps deep above", true, "/a/WindowsApps/b/c/fabulanos", false},
    {"WindowsApps at the root", true, "/WindowsApps/fabulanos", false},
    {"other case", true, "/opt/windowsapps/fabulanos", true},
    {"longer name", true, "/opt/WindowsApps2/fabulanos", true},
    {"name inside a component", true, "/opt/MyWindowsApps/fabulanos", true},
    {"no updater entry", false, "/usr/bin/fabulanos", false},
    {"no updater entry under WindowsApps2", false, "/opt/WindowsApps2/fabulanos", false},
    {"executable unknown", true, std::nullopt, false},
};

TEST(CanSelfUpdate, AnswersFromTheEntryAndThePath) {
  for (const auto& row : self_update_cases) {
    EXPECT_EQ(can_self_update(row.has_updater_entry, row.executable), row.expected) << row.name;
  }
}

TEST(CanSelfUpdate, FindsTheRunningExecutable) {
  const auto executable = running_executable_path();
  ASSERT_TRUE(executable.has_value());
  // Holds only while the test binary is built under this name.
  EXPECT_EQ(executable->filename(), "lib_tests");
}

}  // namespace
}  // namespace fabulanos
