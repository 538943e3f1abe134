#include "pdf_export/stream_deflate.hpp"

#include <sched.h>
#include <libdeflate.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <system_error>

namespace fabulanos {

namespace {

// The level zlib takes by default, the PDF writer's for the streams it compresses itself.
constexpr int deflate_level = 6;

struct CompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

std::string deflated(libdeflate_compressor* compressor, const std::string& text) {
  std::string out(libdeflate_zlib_compress_bound(compressor, text.size()), '\0');
  const std::size_t size = libdeflate_zlib_compress(compressor, text.data(), text.size(), out.data(), out.size());
  if (size == 0) {
    throw std::logic_error("a deflated text outgrew its bound");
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
  Compressor compressor;  // one per thread: a compressor is not to be shared
  while (Job* job = next_job()) {
    try {
      if (!compressor) {
        compressor.reset(libdeflate_alloc_compressor(deflate_level));
        if (!compressor) {
          throw std::bad_alloc();
        }
      }
      job->deflated = deflated(compressor.get(), job->text);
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
