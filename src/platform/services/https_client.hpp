#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace fabulanos {

// GET requests over HTTPS that cannot be turned into anything else: every hop of a redirect must be
// https too (redirects are followed here, a few at most, never by the network library), an answer
// is cut off once it grows past its size limit, and each request is given up when its overall
// deadline passes, however slowly the bytes keep trickling in. Compressed answers are decoded; the
// size limit applies to the decoded bytes.
//
// Threads: get() blocks, running the request on a main context of its own; call it on a worker,
// several at once if need be. cancel_all() from any thread.
class HttpsClient {
 public:
  struct Limits {
    std::uint64_t max_bytes = 0;
    std::chrono::milliseconds deadline{0};
  };
  // Receives the answer's body, a piece at a time, in order.
  using BodySink = std::function<void(std::string_view piece)>;

  // `test_trust_anchors`, for tests only: a PEM file whose certificates are trusted instead of the
  // system's.
  HttpsClient(std::string user_agent, std::optional<std::filesystem::path> test_trust_anchors);

  // Returns the final status. Only a success (200 to 299) has its body read and handed to `sink`.
  // Throws ServiceError when an address is not https, the request fails, is cancelled or takes
  // longer than the deadline, redirects too often, or the body is incomplete or over the limit;
  // whatever `sink` throws passes through.
  unsigned get(const std::string& url, const Limits& limits, const BodySink& sink);

  // Cancels every request in flight, and every later one at its start: for shutdown.
  void cancel_all();

 private:
  class Request;

  const std::string user_agent_;
  const std::optional<std::filesystem::path> test_trust_anchors_;
  std::mutex mutex_;
  bool cancelled_ = false;
  std::set<const Request*> outstanding_;
};

}  // namespace fabulanos
