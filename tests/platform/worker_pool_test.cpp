#include "platform/bridge/worker_pool.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace fabulanos {
namespace {

TEST(WorkerPool, RunsJobsOffThisThreadAndCompletesThemHere) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  const auto this_thread = std::this_thread::get_id();
  std::vector<int> completed;
  bool all_off_this_thread = true;
  {
    WorkerPool serial(1);
    for (int job = 0; job < 20; ++job) {
      serial.post([&, job]() -> std::function<void()> {
        if (std::this_thread::get_id() == this_thread) all_off_this_thread = false;
        return [&, job] {
          EXPECT_EQ(std::this_thread::get_id(), this_thread);
          completed.push_back(job);
          if (completed.size() == 20) g_main_loop_quit(loop);
        };
      });
    }
    g_main_loop_run(loop);
  }
  g_main_loop_unref(loop);
  EXPECT_TRUE(all_off_this_thread);
  std::vector<int> in_order(20);
  for (int job = 0; job < 20; ++job) in_order[job] = job;
  EXPECT_EQ(completed, in_order) << "a one-thread pool keeps the order of its jobs";
}

}  // namespace
}  // namespace fabulanos
