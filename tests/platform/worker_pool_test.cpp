#include "platform/bridge/worker_pool.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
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

// What a completion holds (at shutdown, the page's unanswered request): it must be let go on the
// pool's own thread too.
struct Held {
  explicit Held(std::thread::id* released_on) : released_on(released_on) {}
  std::thread::id* released_on;
  ~Held() { *released_on = std::this_thread::get_id(); }
};

// After the main loop has returned nothing runs the main context: a finished job's completion
// must neither run on the worker nor later, and what it holds goes on this thread.
TEST(WorkerPool, AfterTheLoopHasEndedCompletionsAreDroppedOnThisThread) {
  std::promise<void> first_started;
  std::promise<void> first_may_end;
  std::shared_future<void> may_end = first_may_end.get_future().share();
  std::atomic<int> completions_run = 0;
  std::atomic<bool> second_job_ran = false;
  std::thread::id released_on;
  std::thread releaser;
  {
    WorkerPool pool(1);
    pool.post([&]() -> std::function<void()> {
      first_started.set_value();
      may_end.wait();
      auto held = std::make_shared<Held>(&released_on);
      return [&, held] { ++completions_run; };
    });
    pool.post([&]() -> std::function<void()> {
      second_job_ran = true;
      return [&] { ++completions_run; };
    });
    first_started.get_future().wait();
    // The pool goes while its first job still runs, as a build may at shutdown.
    releaser = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      first_may_end.set_value();
    });
  }
  releaser.join();
  EXPECT_EQ(completions_run, 0);
  EXPECT_EQ(released_on, std::this_thread::get_id());
  EXPECT_FALSE(second_job_ran) << "a job not yet started when the pool goes is dropped";
}

}  // namespace
}  // namespace fabulanos
