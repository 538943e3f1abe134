#pragma once

#include <functional>
#include <mutex>
#include <set>

typedef struct _GThreadPool GThreadPool;
typedef struct _GMainContext GMainContext;
typedef struct _GSource GSource;

namespace fabulanos {

// Runs blocking jobs off the UI thread and delivers each one's completion back on the main
// context it was created on: always as a source attached to that context, never on the worker,
// also when no loop runs the context any more.
//
// A pool of one thread runs its jobs one after another in the order they were posted.
// Threads: post() and the destructor on the UI thread. The destructor drops the jobs that have
// not started, waits for the running ones and drops every completion that has not run: they are
// destroyed there, on the UI thread, without running (at shutdown nobody is left to answer).
class WorkerPool {
 public:
  using Job = std::function<std::function<void()>()>;  // runs on a worker; returns the completion

  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The job must not throw; its completion runs on the main context, at most once.
  void post(Job job);

 private:
  struct Completion;
  static void run_job(void* data, void* pool);
  static int run_completion(void* data);
  void deliver(std::function<void()> completion);

  GThreadPool* pool_;
  GMainContext* main_context_;
  // Completions attached to the main context that have not run yet.
  std::mutex pending_mutex_;
  std::set<GSource*> pending_;
};

}  // namespace fabulanos
