#include "platform/services/https_client.hpp"

#include <libsoup/soup.h>

#include <condition_variable>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/services/service_error.hpp"
#include "platform/webview/glib_ptr.hpp"

namespace fabulanos {
namespace {

// Between two reads; the overall deadline bounds the whole request.
constexpr guint idle_timeout_seconds = 60;
constexpr int max_redirects = 5;
constexpr std::size_t read_piece_bytes = 64 * 1024;

// What is fetched is trusted only after its signature is checked, but its address must not leak
// what is being fetched or let anyone on the way stall or swap it silently: HTTPS on every hop.
void require_https(const std::string& url) {
  if (!url.starts_with("https://")) throw ServiceError("not an https address: " + url);
}

bool is_redirect(unsigned status) {
  return status == SOUP_STATUS_MOVED_PERMANENTLY || status == SOUP_STATUS_FOUND || status == SOUP_STATUS_SEE_OTHER ||
         status == SOUP_STATUS_TEMPORARY_REDIRECT || status == SOUP_STATUS_PERMANENT_REDIRECT;
}

std::string redirect_target(SoupMessage* message) {
  const char* location = soup_message_headers_get_one(soup_message_get_response_headers(message), "Location");
  if (location == nullptr) throw ServiceError("a redirect without a target");
  GErrorPtr error;
  GUri* target = g_uri_parse_relative(soup_message_get_uri(message), location, static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), GErrorOut(error));
  if (target == nullptr) throw ServiceError(std::string("a redirect to an invalid address: ") + location);
  char* text = g_uri_to_string(target);
  std::string address(text);
  g_free(text);
  g_uri_unref(target);
  return address;
}

// A decoded body's length cannot be compared with the announced one, which counts the coded bytes.
bool length_announced(SoupMessageHeaders* headers) {
  const char* coding = soup_message_headers_get_one(headers, "Content-Encoding");
  return (coding == nullptr || g_ascii_strcasecmp(coding, "identity") == 0) &&
         soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH;
}

GObjectPtr<SoupSession> new_session(const std::string& user_agent, const std::optional<std::filesystem::path>& anchors) {
  auto session = GObjectPtr<SoupSession>::adopt(soup_session_new_with_options(
      "user-agent", user_agent.c_str(), "timeout", idle_timeout_seconds, nullptr));
  if (anchors) {
    GErrorPtr error;
    auto database = GObjectPtr<GTlsDatabase>::adopt(g_tls_file_database_new(anchors->c_str(), GErrorOut(error)));
    if (!database) throw ServiceError(std::string("the trusted certificates cannot be read: ") + error->message);
    soup_session_set_tls_database(session.get(), database.get());
  }
  return session;
}

}  // namespace

// One request in flight: its cancellable is cancelled by a timer when the deadline passes, or by
// the client's cancel_all(), whichever comes first.
class HttpsClient::Request {
 public:
  Request(HttpsClient& client, std::chrono::milliseconds deadline)
      : client_(client), deadline_(deadline), cancellable_(GObjectPtr<GCancellable>::adopt(g_cancellable_new())) {
    {
      const std::lock_guard lock(client_.mutex_);
      if (client_.cancelled_) g_cancellable_cancel(cancellable_.get());
      client_.outstanding_.insert(cancellable_.get());
    }
    timer_ = std::jthread([this](std::stop_token stop) {
      std::mutex mutex;
      std::unique_lock lock(mutex);
      std::condition_variable_any().wait_for(lock, stop, deadline_, [] { return false; });
      if (stop.stop_requested()) return;
      timed_out_ = true;
      g_cancellable_cancel(cancellable_.get());
    });
  }

  ~Request() {
    timer_.request_stop();
    timer_.join();
    const std::lock_guard lock(client_.mutex_);
    client_.outstanding_.erase(cancellable_.get());
  }

  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

  GCancellable* cancellable() const { return cancellable_.get(); }
  void cancel() const { g_cancellable_cancel(cancellable_.get()); }

  [[noreturn]] void fail(const std::string& url, const GError* error) const {
    if (timed_out_) {
      throw ServiceError("the download from " + url + " took longer than " + std::to_string(deadline_.count()) + " ms");
    }
    if (g_cancellable_is_cancelled(cancellable_.get())) throw ServiceError("the download from " + url + " was cancelled");
    throw ServiceError("the download from " + url + " failed: " + (error ? error->message : "unknown error"));
  }

 private:
  HttpsClient& client_;
  const std::chrono::milliseconds deadline_;
  const GObjectPtr<GCancellable> cancellable_;
  std::atomic<bool> timed_out_ = false;
  std::jthread timer_;
};

HttpsClient::HttpsClient(std::string user_agent, std::optional<std::filesystem::path> test_trust_anchors)
    : user_agent_(std::move(user_agent)), test_trust_anchors_(std::move(test_trust_anchors)) {}

unsigned HttpsClient::get(const std::string& url, const Limits& limits, const BodySink& sink) {
  const Request request(*this, limits.deadline);
  const auto session = new_session(user_agent_, test_trust_anchors_);
  std::string address = url;
  for (int redirects = 0;; ++redirects) {
    require_https(address);
    auto message = GObjectPtr<SoupMessage>::adopt(soup_message_new("GET", address.c_str()));
    if (!message) throw ServiceError("not a valid address: " + address);
    // libsoup would follow a redirect to plain http; here each target is checked first.
    soup_message_add_flags(message.get(), SOUP_MESSAGE_NO_REDIRECT);

    GErrorPtr error;
    auto body = GObjectPtr<GInputStream>::adopt(
        soup_session_send(session.get(), message.get(), request.cancellable(), GErrorOut(error)));
    if (!body) request.fail(address, error.get());
    const unsigned status = soup_message_get_status(message.get());
    if (is_redirect(status)) {
      g_input_stream_close(body.get(), request.cancellable(), nullptr);
      if (redirects == max_redirects) throw ServiceError("the download from " + url + " was redirected too often");
      address = redirect_target(message.get());
      continue;
    }
    // Closing a body that is not read to its end would read on to the end, which may never come.
    const auto abandon = [&] {
      request.cancel();
      g_input_stream_close(body.get(), request.cancellable(), nullptr);
    };
    if (status < 200 || status > 299) {
      abandon();
      return status;
    }

    SoupMessageHeaders* headers = soup_message_get_response_headers(message.get());
    const bool check_length = length_announced(headers);
    const auto announced = static_cast<std::uint64_t>(soup_message_headers_get_content_length(headers));
    const std::string too_large =
        "the answer from " + address + " is larger than " + std::to_string(limits.max_bytes) + " bytes";
    std::vector<char> piece(read_piece_bytes);
    std::uint64_t received = 0;
    try {
      if (check_length && announced > limits.max_bytes) throw ServiceError(too_large);
      while (true) {
        const gssize read =
            g_input_stream_read(body.get(), piece.data(), piece.size(), request.cancellable(), GErrorOut(error));
        if (read < 0) request.fail(address, error.get());
        if (read == 0) break;
        received += static_cast<std::uint64_t>(read);
        if (received > limits.max_bytes) throw ServiceError(too_large);
        sink(std::string_view(piece.data(), static_cast<std::size_t>(read)));
      }
    } catch (...) {
      abandon();
      throw;
    }
    if (check_length && received != announced) throw ServiceError("the download from " + address + " is incomplete");
    return status;
  }
}

void HttpsClient::cancel_all() {
  const std::lock_guard lock(mutex_);
  cancelled_ = true;
  for (GCancellable* cancellable : outstanding_) g_cancellable_cancel(cancellable);
}

}  // namespace fabulanos
