/*
 * Serves canned replies to tests from a libsoup server on its own thread, with or without TLS.
 * Both ways of making one end in the private constructor, which starts serve() and waits for a
 * port or a failure. Requests are answered in on_request, which shares the replies and the list of
 * paths with the test's thread under one mutex. A reply with a trickle is handed to a timer on the
 * server's context, which works from its own copy of the body and needs no lock. Destruction quits
 * the loop, joins the thread and thereby ends timers still running.
 */
#pragma once

#include <libsoup/soup.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fabulanos::testing {

// A web server on 127.0.0.1 for tests, on a thread and main context of its own. Over HTTPS it
// presents the certificate it is given (a test-only one: nothing but the test that made it trusts
// it); plain_http() makes one without TLS. It answers each path as set with reply(); other paths
// get 404.
class LoopbackWebServer {
 public:
  // A body sent a piece at a time instead of whole: `piece_bytes` of it every `every`, starting
  // over at its end for ever when `endless`.
  struct Trickle {
    // Has to be above zero: an empty piece leaves `sent` where it was, so a non-empty body would
    // never end.
    std::size_t piece_bytes = 1;
    std::chrono::milliseconds every{0};
    bool endless = false;
  };
  struct Reply {
    using Headers = std::vector<std::pair<std::string, std::string>>;
    Reply(unsigned status, std::string body, Headers headers = {}, std::optional<Trickle> trickle = std::nullopt)
        : status(status), body(std::move(body)), headers(std::move(headers)), trickle(trickle) {}

    unsigned status;
    std::string body;
    Headers headers;
    std::optional<Trickle> trickle;
  };

  LoopbackWebServer(const std::filesystem::path& certificate, const std::filesystem::path& private_key)
      : LoopbackWebServer(std::optional(std::pair(certificate, private_key))) {}
  // Uses new directly because make_unique cannot reach the private constructor.
  static std::unique_ptr<LoopbackWebServer> plain_http() {
    return std::unique_ptr<LoopbackWebServer>(new LoopbackWebServer(std::nullopt));
  }

  ~LoopbackWebServer() {
    // Queued on the server's context so that the quit takes effect even if the loop has not begun
    // to run yet.
    g_main_context_invoke(
        context_,
        [](gpointer loop) -> gboolean {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_);
    thread_.join();
  }

  LoopbackWebServer(const LoopbackWebServer&) = delete;
  LoopbackWebServer& operator=(const LoopbackWebServer&) = delete;

  std::string origin() const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
  }

  // May be called while the server runs; a second reply for a path replaces the first from the
  // next request on.
  void reply(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_.insert_or_assign(path, std::move(reply));
  }

  // The paths asked for so far, in order.
  std::vector<std::string> requested_paths() {
    std::lock_guard lock(mutex_);
    return requested_;
  }

 private:
  using Tls = std::optional<std::pair<std::filesystem::path, std::filesystem::path>>;

  // Without a pair of paths the server speaks plain HTTP. Throws with the startup error if no port
  // could be opened, after joining the thread.
  explicit LoopbackWebServer(const Tls& tls) : https_(tls.has_value()) {
    thread_ = std::thread([this, tls] { serve(tls); });
    std::unique_lock lock(mutex_);
    started_.wait(lock, [this] { return port_ != 0 || !failure_.empty(); });
    if (!failure_.empty()) {
      lock.unlock();
      thread_.join();
      throw std::runtime_error(failure_);
    }
  }

  void serve(const Tls& tls) {
    context_ = g_main_context_new();
    g_main_context_push_thread_default(context_);
    loop_ = g_main_loop_new(context_, FALSE);
    GError* error = nullptr;
    GTlsCertificate* certificate =
        tls ? g_tls_certificate_new_from_files(tls->first.c_str(), tls->second.c_str(), &error) : nullptr;
    SoupServer* server = nullptr;
    // Tests `tls` and not `certificate`, which is also null when loading failed. In that case no
    // server is made, so a bad certificate is reported and does not fall back to plain HTTP.
    if (!tls) server = soup_server_new(nullptr, nullptr);
    if (certificate) server = soup_server_new("tls-certificate", certificate, nullptr);
    if (server) {
      soup_server_add_handler(server, nullptr, on_request, this, nullptr);
      const auto options = tls ? SOUP_SERVER_LISTEN_HTTPS | SOUP_SERVER_LISTEN_IPV4_ONLY : SOUP_SERVER_LISTEN_IPV4_ONLY;
      if (soup_server_listen_local(server, 0, static_cast<SoupServerListenOptions>(options), &error)) {
        GSList* uris = soup_server_get_uris(server);
        const int port = g_uri_get_port(static_cast<GUri*>(uris->data));
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
        std::lock_guard lock(mutex_);
        port_ = port;
      }
    }
    {
      std::lock_guard lock(mutex_);
      // port_ still being 0 marks every kind of failure; the error text comes from the certificate
      // or from listening, whichever failed.
      if (port_ == 0) failure_ = std::string("the test server did not start: ") + (error ? error->message : "?");
    }
    started_.notify_all();
    if (port_ != 0) g_main_loop_run(loop_);
    if (error) g_error_free(error);
    if (server) g_object_unref(server);
    if (certificate) g_object_unref(certificate);
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context_);
    // Also ends the trickles still running.
    g_main_context_unref(context_);
  }

  static void on_request(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer self) {
    auto& server = *static_cast<LoopbackWebServer*>(self);
    std::lock_guard lock(server.mutex_);
    server.requested_.emplace_back(path);
    const auto found = server.replies_.find(path);
    if (found == server.replies_.end()) {
      soup_server_message_set_status(message, 404, nullptr);
      return;
    }
    const Reply& reply = found->second;
    soup_server_message_set_status(message, reply.status, nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    // Replaces instead of appending, so of two headers with the same name the later one is sent.
    for (const auto& [name, value] : reply.headers) soup_message_headers_replace(headers, name.c_str(), value.c_str());
    // Comes before the trickle check, so a 204 reply sends its headers but neither a whole nor a
    // trickled body.
    if (reply.status == 204) return;
    if (reply.trickle) {
      server.start_trickle(message, reply);
      return;
    }
    // Sets Content-Type after the reply's own headers and so overrides one given there; a trickled
    // reply keeps its own.
    soup_server_message_set_response(message, "application/octet-stream", SOUP_MEMORY_COPY, reply.body.data(),
                                     reply.body.size());
  }

  // The state of one trickled answer. It belongs to its timer source, whose destroy callback frees
  // it, and holds a copy of the body because the stored reply may be replaced meanwhile.
  struct Trickling {
    SoupServerMessage* message;
    std::string body;
    Trickle trickle;
    // Offset in the body of the next byte to send; goes back to 0 at the end of an endless one.
    std::size_t sent = 0;
    GSource* source = nullptr;
    gulong finished_handler = 0;
  };

  void start_trickle(SoupServerMessage* message, const Reply& reply) {
    // Chunked because the body is appended over time and may have no end, so no length can be
    // announced.
    soup_message_headers_set_encoding(soup_server_message_get_response_headers(message), SOUP_ENCODING_CHUNKED);
    auto* trickling = new Trickling{SOUP_SERVER_MESSAGE(g_object_ref(message)), reply.body, *reply.trickle};
    trickling->source = g_timeout_source_new(static_cast<guint>(reply.trickle->every.count()));
    // This cleanup runs however the source ends: after the last piece, when the message finishes
    // early, or when the context goes away. The signal handler is disconnected first, since its
    // data is the source released here.
    g_source_set_callback(trickling->source, send_piece, trickling, [](gpointer data) {
      auto* ended = static_cast<Trickling*>(data);
      g_signal_handler_disconnect(ended->message, ended->finished_handler);
      g_object_unref(ended->message);
      g_source_unref(ended->source);
      delete ended;
    });
    // The client went away: stop sending.
    trickling->finished_handler = g_signal_connect_swapped(
        message, "finished", G_CALLBACK(+[](GSource* source) { g_source_destroy(source); }), trickling->source);
    // Holds the answer back after the handler returns, until send_piece has added something to it.
    soup_server_message_pause(message);
    // The handler runs on this context's thread too, so the first piece cannot be sent before it
    // has returned.
    g_source_attach(trickling->source, context_);
  }

  // Sends one piece per timer tick. A body of 5 bytes in pieces of 2 goes out as 2, 2 and 1, and
  // the third call completes it.
  static gboolean send_piece(gpointer data) {
    auto& trickling = *static_cast<Trickling*>(data);
    const std::size_t left = trickling.body.size() - trickling.sent;
    const std::size_t piece = std::min(trickling.trickle.piece_bytes, left);
    SoupMessageBody* body = soup_server_message_get_response_body(trickling.message);
    soup_message_body_append(body, SOUP_MEMORY_COPY, trickling.body.data() + trickling.sent, piece);
    trickling.sent += piece;
    // Done before `done` is worked out, so an endless body starts over and is not completed. An
    // empty body still ends at the first call, since 0 is also its size.
    if (trickling.sent == trickling.body.size() && trickling.trickle.endless) trickling.sent = 0;
    const bool done = trickling.sent == trickling.body.size();
    if (done) soup_message_body_complete(body);
    // Lets libsoup write the piece just appended, or the end of the body.
    soup_server_message_unpause(trickling.message);
    return done ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
  }

  const bool https_;
  // This map and requested_ are used by both threads and are touched only with mutex_ held.
  std::map<std::string, Reply> replies_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable started_;
  int port_ = 0;
  std::string failure_;
  std::vector<std::string> requested_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
};

}  // namespace fabulanos::testing
