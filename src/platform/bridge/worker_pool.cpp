#include "platform/bridge/worker_pool.hpp"

#include <glib.h>

#include <memory>

#include "platform/services/guarded_callback.hpp"

namespace fabulanos {
namespace {

gboolean run_completion(gpointer data) {
  std::unique_ptr<std::function<void()>> completion(static_cast<std::function<void()>*>(data));
  guarded_callback(*completion);
  return G_SOURCE_REMOVE;
}

}  // namespace

WorkerPool::WorkerPool(int threads)
    : pool_(g_thread_pool_new(run_job, this, threads, FALSE, nullptr)),
      main_context_(g_main_context_ref_thread_default()) {}

WorkerPool::~WorkerPool() {
  g_thread_pool_free(pool_, FALSE, TRUE);
  g_main_context_unref(main_context_);
}

void WorkerPool::post(Job job) { g_thread_pool_push(pool_, new Job(std::move(job)), nullptr); }

void WorkerPool::run_job(void* data, void* pool) {
  std::unique_ptr<Job> job(static_cast<Job*>(data));
  auto completion = std::make_unique<std::function<void()>>((*job)());
  g_main_context_invoke(static_cast<WorkerPool*>(pool)->main_context_, run_completion, completion.release());
}

}  // namespace fabulanos
