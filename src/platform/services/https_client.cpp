#include "platform/services/https_client.hpp"

#include <libsoup/soup.h>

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
  GUri* target = g_uri_parse_relative(soup_message_get_uri(message), location,
                                      static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), GErrorOut(error));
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

GObjectPtr<SoupSession> new_session(const std::string& user_agent,
                                    const std::optional<std::filesystem::path>& anchors) {
  auto session = GObjectPtr<SoupSession>::adopt(
      soup_session_new_with_options("user-agent", user_agent.c_str(), "timeout", idle_timeout_seconds, nullptr));
  if (anchors) {
    GErrorPtr error;
    auto database = GObjectPtr<GTlsDatabase>::adopt(g_tls_file_database_new(anchors->c_str(), GErrorOut(error)));
    if (!database) throw ServiceError(std::string("the trusted certificates cannot be read: ") + error->message);
    soup_session_set_tls_database(session.get(), database.get());
  }
  return session;
}

}  // namespace

// One request in flight, run on a main context of its own that the calling thread drives: its
// cancellable is cancelled there by a timeout source when the deadline passes, or by the client's
// cancel_all(), whichever comes first. The session made while the request lives belongs to that
// context, so every step of the network library runs on the calling thread.
class HttpsClient::Request {
 public:
  Request(HttpsClient& client, std::chrono::milliseconds deadline)
      : client_(client),
        deadline_(deadline),
        context_(g_main_context_new()),
        cancellable_(GObjectPtr<GCancellable>::adopt(g_cancellable_new())),
        timer_(g_timeout_source_new(static_cast<guint>(deadline.count()))) {
    g_main_context_push_thread_default(context_);
    g_source_set_callback(timer_, &Request::on_deadline, this, nullptr);
    g_source_attach(timer_, context_);
    const std::lock_guard lock(client_.mutex_);
    if (client_.cancelled_) g_cancellable_cancel(cancellable_.get());
    client_.outstanding_.insert(this);
  }

  ~Request() {
    {
      const std::lock_guard lock(client_.mutex_);
      client_.outstanding_.erase(this);
    }
    g_source_destroy(timer_);
    g_source_unref(timer_);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }

  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;

  GCancellable* cancellable() const { return cancellable_.get(); }
  void cancel() const { g_cancellable_cancel(cancellable_.get()); }

  // From any thread: the cancellable is cancelled on the request's own context.
  void cancel_on_its_context() const {
    GSource* idle = g_idle_source_new();
    g_source_set_callback(
        idle,
        [](gpointer cancellable) {
          g_cancellable_cancel(G_CANCELLABLE(cancellable));
          return G_SOURCE_REMOVE;
        },
        g_object_ref(cancellable_.get()), g_object_unref);
    g_source_attach(idle, context_);
    g_source_unref(idle);
  }

  // The steps of a request, each run on the request's context.
  GObjectPtr<GInputStream> send(SoupSession* session, SoupMessage* message, GErrorPtr& error) const {
    const auto sent = await([&](GAsyncReadyCallback done, gpointer data) {
      soup_session_send_async(session, message, G_PRIORITY_DEFAULT, cancellable(), done, data);
    });
    return GObjectPtr<GInputStream>::adopt(soup_session_send_finish(session, sent.get(), GErrorOut(error)));
  }

  gssize read(GInputStream* body, std::vector<char>& piece, GErrorPtr& error) const {
    const auto filled = await([&](GAsyncReadyCallback done, gpointer data) {
      g_input_stream_read_async(body, piece.data(), piece.size(), G_PRIORITY_DEFAULT, cancellable(), done, data);
    });
    return g_input_stream_read_finish(body, filled.get(), GErrorOut(error));
  }

  void close(GInputStream* body) const {
    const auto closed = await([&](GAsyncReadyCallback done, gpointer data) {
      g_input_stream_close_async(body, G_PRIORITY_DEFAULT, cancellable(), done, data);
    });
    g_input_stream_close_finish(body, closed.get(), nullptr);
  }

  [[noreturn]] void fail(const std::string& url, const GError* error) const {
    if (timed_out_) {
      throw ServiceError("the download from " + url + " took longer than " + std::to_string(deadline_.count()) + " ms");
    }
    if (g_cancellable_is_cancelled(cancellable_.get()))
      throw ServiceError("the download from " + url + " was cancelled");
    throw ServiceError("the download from " + url + " failed: " + (error ? error->message : "unknown error"));
  }

 private:
  // Starts an asynchronous step with the callback and data it is given, and runs the request's
  // context until the step has finished; returns its result.
  template <typename Start>
  GObjectPtr<GAsyncResult> await(Start start) const {
    GObjectPtr<GAsyncResult> result;
    start(
        +[](GObject*, GAsyncResult* finished, gpointer data) {
          *static_cast<GObjectPtr<GAsyncResult>*>(data) = GObjectPtr<GAsyncResult>::ref(finished);
        },
        &result);
    while (!result) g_main_context_iteration(context_, TRUE);
    return result;
  }

  static gboolean on_deadline(gpointer self) {
    auto* request = static_cast<Request*>(self);
    request->timed_out_ = true;
    request->cancel();
    return G_SOURCE_REMOVE;
  }

  HttpsClient& client_;
  const std::chrono::milliseconds deadline_;
  GMainContext* const context_;
  const GObjectPtr<GCancellable> cancellable_;
  GSource* const timer_;
  bool timed_out_ = false;
};

HttpsClient::HttpsClient(std::string user_agent, std::optional<std::filesystem::path> test_trust_anchors)
    : user_agent_(std::move(user_agent)), test_trust_anchors_(std::move(test_trust_anchors)) {}

unsigned HttpsClient::get(const std::string& url, const Limits& limits, const BodySink& sink) {
  Request request(*this, limits.deadline);
  const auto session = new_session(user_agent_, test_trust_anchors_);
  std::string address = url;
  for (int redirects = 0;; ++redirects) {
    require_https(address);
    auto message = GObjectPtr<SoupMessage>::adopt(soup_message_new("GET", address.c_str()));
    if (!message) throw ServiceError("not a valid address: " + address);
    // libsoup would follow a redirect to plain http; here each target is checked first.
    soup_message_add_flags(message.get(), SOUP_MESSAGE_NO_REDIRECT);

    GErrorPtr error;
    const auto body = request.send(session.get(), message.get(), error);
    if (!body) request.fail(address, error.get());
    const unsigned status = soup_message_get_status(message.get());
    if (is_redirect(status)) {
      request.close(body.get());
      if (redirects == max_redirects) throw ServiceError("the download from " + url + " was redirected too often");
      address = redirect_target(message.get());
      continue;
    }
    // Closing a body that is not read to its end would read on to the end, which may never come.
    const auto abandon = [&] {
      request.cancel();
      request.close(body.get());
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
        const gssize got = request.read(body.get(), piece, error);
        if (got < 0) request.fail(address, error.get());
        if (got == 0) break;
        received += static_cast<std::uint64_t>(got);
        if (received > limits.max_bytes) throw ServiceError(too_large);
        sink(std::string_view(piece.data(), static_cast<std::size_t>(got)));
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
  for (const Request* request : outstanding_) request->cancel_on_its_context();
}

}  // namespace fabulanos
