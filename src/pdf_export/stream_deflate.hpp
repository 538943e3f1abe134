#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fabulanos {

// One less than the cores this process may use, at least one and at most three: the caller's thread, which makes
// the texts, keeps a core of its own.
std::size_t default_deflating_threads();

// Deflates texts on threads of its own while the caller goes on making the next: each text alone and whole, by
// zlib into its own format (a PDF's FlateDecode) at level 6, the level the PDF writer takes by default. Each
// result is the same bytes for any number of threads.
class StreamDeflater {
 public:
  // With no thread (or none that could be started) the texts are deflated by `finish`, which also helps the threads
  // with the texts still waiting.
  explicit StreamDeflater(std::size_t threads);
  // Drops the texts not yet deflated and waits for those being deflated.
  ~StreamDeflater();
  StreamDeflater(const StreamDeflater&) = delete;
  StreamDeflater& operator=(const StreamDeflater&) = delete;

  void add(std::string text);

  // Once, after the last `add`: every text deflated, in the order added. Rethrows a deflating thread's failure.
  std::vector<std::string> finish();

 private:
  struct Job {
    std::string text;  // released once deflated
    std::string deflated;
  };

  void deflate_until_closed();
  Job* next_job();

  std::mutex mutex_;
  std::condition_variable job_added_;
  std::vector<std::unique_ptr<Job>> jobs_;  // in the order added; each job stays where it is
  std::deque<Job*> waiting_;
  bool closed_ = false;
  std::exception_ptr failure_;
  std::vector<std::jthread> threads_;  // last: joined before the rest goes
};

}  // namespace fabulanos
