#include "platform/services/process_service.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/services/service_error.hpp"
#include "temporary_folder.hpp"

namespace fabulanos {
namespace {

using testing::TemporaryFolder;

// Whether the restart may go ahead is decided before the event loop ends: afterwards a program
// that cannot be started would simply end. A file without any execute bit cannot be run even by
// root, so these cases hold for every user.
TEST(ProcessService, EndsTheEventLoopForARestartOnlyWhenTheProgramCanBeRun) {
  TemporaryFolder folder;
  const struct Case {
    const char* name;
    const char* file;
    mode_t mode;
    bool restarts;
  } cases[] = {
      {"an executable program", "fabulanos", 0755, true},
      {"a program that lost its execute bits", "fabulanos", 0644, false},
      {"a folder", "folder", 0755, false},
      {"nothing there", "missing", 0, false},
  };
  std::filesystem::create_directory(folder.path / "folder");
  for (const auto& restart : cases) {
    SCOPED_TRACE(restart.name);
    const auto program = folder.path / restart.file;
    if (restart.mode != 0) {
      if (!std::filesystem::is_directory(program)) folder.write(restart.file, "#!/bin/sh\n");
      ASSERT_EQ(chmod(program.c_str(), restart.mode), 0);
    }
    int loop_ended = 0;
    ProcessService process(program, [&loop_ended] { ++loop_ended; });
    if (restart.restarts) {
      process.restart();
    } else {
      EXPECT_THROW(process.restart(), ServiceError);
    }
    EXPECT_EQ(loop_ended, restart.restarts ? 1 : 0);
    EXPECT_EQ(process.restart_requested(), restart.restarts);
  }
}

}  // namespace
}  // namespace fabulanos
