/*
 * Runs a small libsoup server on its own thread so that a test can make real HTTPS requests. The
 * constructor starts the thread and waits until serve() has published either a port or a failure,
 * so a constructed server is already listening. From then on the test's thread sets replies and
 * reads the requested paths while on_request uses the same two containers on the server's thread,
 * all under one mutex. The destructor asks the loop to quit and joins the thread, which releases
 * the GLib objects it made.
 */
#pragma once

#include <libsoup/soup.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fabulanos::testing {

// An HTTPS server on 127.0.0.1 for tests, on a thread and main context of its own. It presents the
// certificate it is given (a test-only one: nothing but the test that made it trusts it) and
// answers each path with the status and body set for it; other paths get 404.
class LoopbackHttpsServer {
 public:
  struct Reply {
    unsigned status = 200;
    std::string body;
  };

  LoopbackHttpsServer(const std::filesystem::path& certificate, const std::filesystem::path& private_key) {
    // Started in the body and not in the initialiser list, because serve() uses members declared
    // after thread_.
    thread_ = std::thread([this, certificate, private_key] { serve(certificate, private_key); });
    std::unique_lock lock(mutex_);
    // The condition is checked before sleeping, so a notification sent before this wait began is
    // not missed.
    started_.wait(lock, [this] { return port_ != 0 || !failure_.empty(); });
    if (!failure_.empty()) {
      lock.unlock();
      // The destructor does not run when a constructor throws, and destroying a thread that is
      // still joinable would end the process.
      thread_.join();
      throw std::runtime_error(failure_);
    }
  }

  ~LoopbackHttpsServer() {
    // The quit runs as a source of the server's own context. A direct call could come before
    // g_main_loop_run, which would then start and never stop.
    g_main_context_invoke(context_, [](gpointer loop) -> gboolean {
      g_main_loop_quit(static_cast<GMainLoop*>(loop));
      return G_SOURCE_REMOVE;
    }, loop_);
    thread_.join();
  }

  LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
  LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

  // Reads port_ without the lock, since it is not written again once the constructor has returned.
  std::string origin() const { return "https://127.0.0.1:" + std::to_string(port_); }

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
  void serve(const std::filesystem::path& certificate, const std::filesystem::path& private_key) {
    context_ = g_main_context_new();
    // libsoup attaches its sources to the thread's default context, so this has to come before the
    // server listens.
    g_main_context_push_thread_default(context_);
    loop_ = g_main_loop_new(context_, FALSE);
    GError* error = nullptr;
    GTlsCertificate* tls = g_tls_certificate_new_from_files(certificate.c_str(), private_key.c_str(), &error);
    SoupServer* server = tls ? soup_server_new("tls-certificate", tls, nullptr) : nullptr;
    if (server) {
      soup_server_add_handler(server, nullptr, on_request, this, nullptr);
      // Port 0 lets the system choose a free one, so servers can run side by side; the chosen port
      // is read back from the server's URI.
      if (soup_server_listen_local(server, 0, static_cast<SoupServerListenOptions>(SOUP_SERVER_LISTEN_HTTPS |
                                                                                   SOUP_SERVER_LISTEN_IPV4_ONLY),
                                   &error)) {
        GSList* uris = soup_server_get_uris(server);
        const int port = g_uri_get_port(static_cast<GUri*>(uris->data));
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
        std::lock_guard lock(mutex_);
        port_ = port;
      }
    }
    {
      std::lock_guard lock(mutex_);
      if (port_ == 0) failure_ = std::string("the test server did not start: ") + (error ? error->message : "?");
    }
    started_.notify_all();
    // After a failure the loop is skipped and the thread goes straight to the cleanup, which lets
    // the constructor's join return.
    if (port_ != 0) g_main_loop_run(loop_);
    if (error) g_error_free(error);
    if (server) g_object_unref(server);
    if (tls) g_object_unref(tls);
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }

  static void on_request(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer self) {
    auto& server = *static_cast<LoopbackHttpsServer*>(self);
    std::lock_guard lock(server.mutex_);
    // Recorded before the lookup, so paths answered with 404 are listed too.
    server.requested_.emplace_back(path);
    const auto found = server.replies_.find(path);
    if (found == server.replies_.end()) {
      soup_server_message_set_status(message, 404, nullptr);
      return;
    }
    soup_server_message_set_status(message, found->second.status, nullptr);
    // A 204 answer carries no body, so one set for it is ignored.
    if (found->second.status != 204) {
      // Copied because reply() may replace the stored body once the lock is released, while
      // libsoup is still sending.
      soup_server_message_set_response(message, "application/octet-stream", SOUP_MEMORY_COPY,
                                       found->second.body.data(), found->second.body.size());
    }
  }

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
