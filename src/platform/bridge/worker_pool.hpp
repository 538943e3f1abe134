#pragma once

#include <functional>

typedef struct _GThreadPool GThreadPool;
typedef struct _GMainContext GMainContext;

namespace fabulanos {

// Runs blocking jobs off the UI thread and delivers each one's completion back on the main
// context it was created on.
//
// A pool of one thread runs its jobs one after another in the order they were posted.
// Threads: post() from the UI thread; the destructor waits for the jobs already posted.
class WorkerPool {
 public:
  using Job = std::function<std::function<void()>()>;  // runs on a worker; returns the completion

  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The job must not throw; its completion runs on the main context, once.
  void post(Job job);

 private:
  static void run_job(void* data, void* pool);

  GThreadPool* pool_;
  GMainContext* main_context_;
};

}  // namespace fabulanos
