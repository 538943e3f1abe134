#include "platform/bridge/worker_pool.hpp"

#include <glib.h>

#include <memory>
#include <vector>

#include "platform/services/guarded_callback.hpp"

namespace fabulanos {

struct WorkerPool::Completion {
  WorkerPool* pool;
  GSource* source;
  std::function<void()> run;
};

WorkerPool::WorkerPool(int threads)
    : pool_(g_thread_pool_new_full(
          run_job, this, [](gpointer job) { delete static_cast<Job*>(job); }, threads, FALSE, nullptr)),
      main_context_(g_main_context_ref_thread_default()) {}

WorkerPool::~WorkerPool() {
  g_thread_pool_free(pool_, TRUE, TRUE);
  std::set<GSource*> dropped;
  {
    const std::lock_guard lock(pending_mutex_);
    dropped.swap(pending_);
  }
  // Each one's destroy notify frees its completion here, on the UI thread.
  for (GSource* source : dropped) g_source_destroy(source);
  g_main_context_unref(main_context_);
}

void WorkerPool::post(Job job) { g_thread_pool_push(pool_, new Job(std::move(job)), nullptr); }

void WorkerPool::run_job(void* data, void* pool) {
  std::unique_ptr<Job> job(static_cast<Job*>(data));
  auto completion = (*job)();
  job.reset();
  static_cast<WorkerPool*>(pool)->deliver(std::move(completion));
}

// g_main_context_invoke would run the completion right here on the worker whenever no thread
// owns the context, as after the main loop has returned.
void WorkerPool::deliver(std::function<void()> completion) {
  GSource* source = g_idle_source_new();
  // As soon as the loop is free, like the page's own requests: at idle priority a busy window
  // would hold answers back.
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  auto* pending = new Completion{this, source, std::move(completion)};
  g_source_set_callback(source, run_completion, pending, [](gpointer data) { delete static_cast<Completion*>(data); });
  const std::lock_guard lock(pending_mutex_);
  g_source_attach(source, main_context_);
  pending_.insert(source);
  g_source_unref(source);
}

int WorkerPool::run_completion(void* data) {
  auto* completion = static_cast<Completion*>(data);
  {
    const std::lock_guard lock(completion->pool->pending_mutex_);
    completion->pool->pending_.erase(completion->source);
  }
  guarded_callback(completion->run);
  return G_SOURCE_REMOVE;
}

}  // namespace fabulanos
