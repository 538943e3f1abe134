#include "pdf_export/stream_deflate.hpp"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace fabulanos {

namespace {

std::string deflated(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  const int result = compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                               static_cast<uLong>(text.size()), Z_DEFAULT_COMPRESSION);
  if (result == Z_MEM_ERROR) {
    throw std::bad_alloc();
  }
  if (result != Z_OK) {
    throw std::runtime_error("zlib compress2 failed");
  }
  out.resize(size);
  return out;
}

}  // namespace

std::size_t default_deflating_threads() {
  return std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
}

std::vector<std::string> deflate_each(std::vector<std::string> texts, std::size_t threads) {
  std::vector<std::string> results(texts.size());
  // The texts are taken in order by whichever thread is free, so long and short pages even out.
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  const auto work = [&] {
    for (std::size_t index = next++; index < texts.size() && !failed; index = next++) {
      try {
        results[index] = deflated(texts[index]);
        std::string().swap(texts[index]);
      } catch (...) {
        if (!failed.exchange(true)) {
          failure = std::current_exception();
        }
      }
    }
  };
  {
    // Joined as the block ends, also when a thread cannot be started; this thread works too.
    std::vector<std::jthread> helpers;
    const std::size_t wanted = std::min(std::max<std::size_t>(threads, 1), texts.size());
    for (std::size_t helper = 1; helper < wanted; ++helper) {
      try {
        helpers.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // fewer threads deflate the rest
      }
    }
    work();
  }
  if (failure) {
    std::rethrow_exception(failure);
  }
  return results;
}

}  // namespace fabulanos
