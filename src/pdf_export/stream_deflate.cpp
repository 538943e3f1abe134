#include "pdf_export/stream_deflate.hpp"

#include <sched.h>
#include <zlib.h>

#include <algorithm>
#include <new>
#include <system_error>

namespace fabulanos {

namespace {

// The level zlib takes by default, the PDF writer's for the streams it compresses itself.
constexpr int deflate_level = 6;

std::string deflated(const std::string& text) {
  uLongf size = compressBound(text.size());
  std::string out(size, '\0');
  // Only a failed allocation can stop it: the output has room for the worst case.
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(),
                deflate_level) != Z_OK) {
    throw std::bad_alloc();
  }
  out.resize(size);
  return out;
}

}  // namespace

std::size_t default_deflating_threads() {
  // The cores this process may run on, which may be fewer than the machine's.
  cpu_set_t cores;
  CPU_ZERO(&cores);
  const std::size_t usable = sched_getaffinity(0, sizeof cores, &cores) == 0
                                 ? static_cast<std::size_t>(CPU_COUNT(&cores))
                                 : std::thread::hardware_concurrency();
  return std::clamp<std::size_t>(usable, 2, 4) - 1;
}

StreamDeflater::StreamDeflater(std::size_t threads) {
  threads_.reserve(threads);
  for (std::size_t started = 0; started < threads; ++started) {
    try {
      threads_.emplace_back([this] { deflate_until_closed(); });
    } catch (const std::system_error&) {
      break;  // fewer threads deflate the texts, or `finish` does
    }
  }
}

StreamDeflater::~StreamDeflater() {
  {
    const std::scoped_lock lock(mutex_);
    waiting_.clear();
    closed_ = true;
  }
  job_added_.notify_all();
}

void StreamDeflater::add(std::string text) {
  {
    const std::scoped_lock lock(mutex_);
    jobs_.push_back(std::make_unique<Job>(Job{std::move(text), {}}));
    waiting_.push_back(jobs_.back().get());
  }
  job_added_.notify_one();
}

StreamDeflater::Job* StreamDeflater::next_job() {
  std::unique_lock lock(mutex_);
  job_added_.wait(lock, [this] { return closed_ || !waiting_.empty(); });
  if (waiting_.empty()) {
    return nullptr;
  }
  Job* job = waiting_.front();
  waiting_.pop_front();
  return job;
}

void StreamDeflater::deflate_until_closed() {
  while (Job* job = next_job()) {
    try {
      job->deflated = deflated(job->text);
      std::string().swap(job->text);
    } catch (...) {
      const std::scoped_lock lock(mutex_);
      if (!failure_) {
        failure_ = std::current_exception();
      }
      waiting_.clear();
      closed_ = true;
    }
  }
}

std::vector<std::string> StreamDeflater::finish() {
  {
    const std::scoped_lock lock(mutex_);
    closed_ = true;
  }
  job_added_.notify_all();
  deflate_until_closed();  // this thread helps with the texts still waiting
  threads_.clear();        // joins them
  if (failure_) {
    std::rethrow_exception(failure_);
  }
  std::vector<std::string> results;
  results.reserve(jobs_.size());
  for (const auto& job : jobs_) {
    results.push_back(std::move(job->deflated));
  }
  jobs_.clear();
  return results;
}

}  // namespace fabulanos
