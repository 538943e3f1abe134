/*
 * Carries each call from the page through WebKit's custom scheme to a command and back as an
 * HTTP-like response. A request is checked in `handle`, its body is read and, if it came in parts,
 * joined in `received`, and `dispatch` picks the thread that runs it. One shared InFlight travels
 * through all these steps and keeps the WebKit request alive until the last callback lets it go.
 * Work on the pools returns a second function that answers on the main context, since WebKit
 * objects are touched only there. Failures become rejections through `answer_of`.
 */
#include "platform/bridge/ipc_scheme.hpp"

#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

#include "access/access_control_list.hpp"
#include "platform/bridge/command_registry.hpp"
#include "platform/bridge/free_memory_release.hpp"
#include "platform/bridge/host_bridge_script.hpp"
#include "platform/bridge/ipc_route.hpp"
#include "platform/bridge/paced_answer_stream.hpp"
#include "platform/bridge/request_body_reader.hpp"
#include "platform/bridge/streamed_body_stream.hpp"
#include "platform/webview/glib_ptr.hpp"
#include "platform/services/guarded_callback.hpp"

namespace fabulanos {
namespace {

constexpr const char* scheme_name = "ipc";
constexpr const char* path_header = "Fabulanos-Path";
constexpr const char* part_header = "Fabulanos-Part";
constexpr const char* keep_header = "Fabulanos-Keep-As";
constexpr const char* seen_header = "Fabulanos-Seen-As";
// The pools are separate, so four builds running at once can hold up a fifth build but not a file
// call.
constexpr int worker_threads = 4;
constexpr int long_running_threads = 4;

const char* content_type_of(BridgeAnswer::Kind kind) {
  switch (kind) {
    case BridgeAnswer::Kind::text:
      return "text/plain; charset=utf-8";
    case BridgeAnswer::Kind::bytes:
      return "application/octet-stream";
    case BridgeAnswer::Kind::json:
    case BridgeAnswer::Kind::rejection:
      break;
  }
  return "application/json";
}

// Once WebKit has read a large answer and let its stream go.
void release_memory_after(GInputStream* stream, std::size_t size) {
  if (size < large_transfer_bytes) return;
  // The weak reference fires when the stream is disposed, not when the answer is handed over. A
  // paced wrapper holds this inner stream until its own dispose, so the moment is right for both
  // crossings.
  g_object_weak_ref(
      G_OBJECT(stream), [](gpointer, GObject*) { release_free_memory_soon(); }, nullptr);
}

enum class Crossing { full_speed, paced };

// "take_pending_file" crosses paced and "fileService.readText" at full speed. Answers sent before
// `dispatch`, such as a refused origin, and rejections of every call use the full-speed default.
Crossing crossing_of(const std::string& call_name) {
  return answer_is_paced(call_name) ? Crossing::paced : Crossing::full_speed;
}

// A size of -1: not known before the stream ends.
void finish(WebKitURISchemeRequest* request, const std::string& app_origin, int status, const char* content_type,
            GInputStream* stream, gint64 size, Crossing crossing) {
  const auto body = crossing == Crossing::paced
                        ? paced_answer_stream(GObjectPtr<GInputStream>::ref(stream), answer_pace)
                        : GObjectPtr<GInputStream>::ref(stream);
  const auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(body.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (content_type != nullptr) soup_message_headers_append(headers, "Content-Type", content_type);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", app_origin.c_str());
  soup_message_headers_append(headers, "Access-Control-Allow-Methods", "POST");
  soup_message_headers_append(headers, "Access-Control-Allow-Headers",
                              "Content-Type, Fabulanos-Path, Fabulanos-Part, Fabulanos-Keep-As, Fabulanos-Seen-As");
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  // The response takes ownership of the headers here, so they are not freed in this function and
  // must be complete before this call.
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  if (content_type != nullptr) webkit_uri_scheme_response_set_content_type(response.get(), content_type);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void finish(WebKitURISchemeRequest* request, const std::string& app_origin, int status, const char* content_type,
            GBytesPtr bytes, Crossing crossing = Crossing::full_speed) {
  const auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  release_memory_after(stream.get(), g_bytes_get_size(bytes.get()));
  finish(request, app_origin, status, content_type, stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get())),
         crossing);
}

void finish(WebKitURISchemeRequest* request, const std::string& app_origin, int status, const char* content_type,
            std::string body) {
  finish(request, app_origin, status, content_type, bytes_taking(std::move(body)));
}

void finish_with_answer(WebKitURISchemeRequest* request, const std::string& app_origin, BridgeAnswer answer,
                        Crossing crossing = Crossing::full_speed) {
  if (answer.kind == BridgeAnswer::Kind::rejection) {
    // An exception's text may hold bytes that are not UTF-8. By default `dump` would throw on
    // them; with `replace` they become replacement characters and the page still gets its
    // rejection.
    auto text = nlohmann::json(answer.body).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    finish(request, app_origin, 400, content_type_of(answer.kind), std::move(text));
  } else if (answer.streamed) {
    // The size has to be read before the next line moves the body into its stream.
    const std::size_t size = answer.streamed->size();
    const auto stream = streamed_body_stream(std::move(answer.streamed));
    release_memory_after(stream.get(), size);
    finish(request, app_origin, 200, content_type_of(answer.kind), stream.get(), static_cast<gint64>(size), crossing);
  } else {
    // The sources of an answer have a fixed order: a streamed body wins over a shared one, and
    // `body` is used only when neither is set.
    GBytesPtr bytes = answer.shared ? bytes_sharing(std::move(answer.shared)) : bytes_taking(std::move(answer.body));
    finish(request, app_origin, 200, content_type_of(answer.kind), std::move(bytes), crossing);
  }
}

// The one place where a failing operation becomes the page's rejection.
template <typename Operation>
BridgeAnswer answer_of(Operation&& operation) noexcept {
  // Callers that only need to know whether a step failed return `null()` from the operation and
  // then compare the kind with `rejection`. Being noexcept, this must catch everything, including
  // what is not a std::exception.
  try {
    return operation();
  } catch (const std::exception& error) {
    return BridgeAnswer::rejection(error.what());
  } catch (...) {
    return BridgeAnswer::rejection("unknown failure");
  }
}

BridgeAnswer not_found(const std::string& name) { return BridgeAnswer::rejection("Command " + name + " not found"); }

}  // namespace

// What one request needs until it is answered. The callbacks share it by shared_ptr, so it ends
// with the last of them. `scheme` is a plain pointer and does not keep the scheme alive.
struct IpcScheme::InFlight {
  GObjectPtr<WebKitURISchemeRequest> request;
  std::string page_uri;
  BridgeRequest call;
  IpcScheme* scheme = nullptr;
  std::size_t body_size = 0;  // as read; a command may let the body go before it ends

  // The request's own buffers and whatever its command decoded from them are gone by now.
  ~InFlight() {
    if (body_size >= large_transfer_bytes) release_free_memory_soon();
  }
};

// The access list and the registry are kept by reference and must outlive the scheme. The serial
// lane and the part assembler get one thread each, which is what keeps their work from
// overlapping.
IpcScheme::IpcScheme(const AccessControlList& access, const CommandRegistry& registry, ProgramCommands program_commands,
                     std::string app_origin)
    : access_(access),
      registry_(registry),
      program_commands_(std::move(program_commands)),
      app_origin_(std::move(app_origin)),
      workers_(worker_threads),
      serial_worker_(1),
      long_running_workers_(long_running_threads),
      body_part_assembler_(1) {}

// GObject holds the address of `trusted_view_` and writes null there when the view goes. Without
// this removal, a view that outlives the scheme would write into freed memory.
IpcScheme::~IpcScheme() {
  if (trusted_view_ != nullptr)
    g_object_remove_weak_pointer(G_OBJECT(trusted_view_), reinterpret_cast<gpointer*>(&trusted_view_));
}

// WebKit gets `this` as a plain pointer with no destroy notification, so the scheme must live as
// long as the context can deliver requests. The page has another scheme than "ipc", so its calls
// are cross-origin and need the CORS registration.
void IpcScheme::register_on(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, scheme_name, on_request, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme_name);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme_name);
}

// The weak pointer resets `trusted_view_` to null when the view is destroyed, which is how late
// answers learn that nobody is waiting. The old view's registration goes first, or its end would
// clear the pointer to the new one.
void IpcScheme::trust_view(WebKitWebView* view) {
  if (trusted_view_ != nullptr)
    g_object_remove_weak_pointer(G_OBJECT(trusted_view_), reinterpret_cast<gpointer*>(&trusted_view_));
  trusted_view_ = view;
  g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&trusted_view_));
}

void IpcScheme::install_host_bridge_script(WebKitUserContentManager* content) {
  // Injection at document start puts the global object in place before the page's own scripts run;
  // frames inside the page do not get it.
  WebKitUserScript* script = webkit_user_script_new(host_bridge_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

void IpcScheme::on_request(WebKitURISchemeRequest* request, void* self) {
  guarded_callback([&] { static_cast<IpcScheme*>(self)->handle(request); });
}

void IpcScheme::handle(WebKitURISchemeRequest* request) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  // A CORS preflight is answered ahead of the page checks because it runs no command. It only
  // names the allowed origin, methods and headers; the POST that follows goes through every check
  // below.
  if (g_strcmp0(method, "OPTIONS") == 0) {
    finish(request, app_origin_, 204, nullptr, std::string());
    return;
  }
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  // A missing Origin header or page address is passed on as empty text, which cannot match the
  // application's origin, so the request is refused.
  const char* origin = headers != nullptr ? soup_message_headers_get_one(headers, "Origin") : nullptr;
  const char* page_uri = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
  // Security check: only the application's own page in the main window reaches the host.
  if (view == nullptr || view != trusted_view_ ||
      !is_application_page(origin != nullptr ? origin : "", page_uri != nullptr ? page_uri : "", app_origin_)) {
    finish_with_answer(request, app_origin_, BridgeAnswer::rejection("forbidden"));
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto name = call_name_from_path(path != nullptr ? path : "");
  if (!name || g_strcmp0(method, "POST") != 0) {
    finish_with_answer(request, app_origin_, not_found(path != nullptr ? path : ""));
    return;
  }

  auto flight = std::make_shared<InFlight>();
  flight->request = GObjectPtr<WebKitURISchemeRequest>::ref(request);
  // Copied now, so that the grant check in `dispatch` judges the address that made the call even
  // if the view navigates while the body is read. It cannot be null here: an empty address has
  // already been refused.
  flight->page_uri = page_uri;
  flight->call.name = std::move(*name);
  flight->scheme = this;
  const char* content_type = soup_message_headers_get_one(headers, "Content-Type");
  flight->call.body_is_bytes = content_type != nullptr && g_str_has_prefix(content_type, "application/octet-stream");
  // Repeated Accept headers are joined into one list, so "application/json,
  // application/octet-stream" counts as accepting raw bytes wherever the type stands in it.
  const char* accept = soup_message_headers_get_list(headers, "Accept");
  flight->call.accepts_raw_bytes = accept != nullptr && std::strstr(accept, "application/octet-stream") != nullptr;
  if (const char* target = soup_message_headers_get_one(headers, path_header)) {
    flight->call.target_path = percent_decoded(target);
    // A header that is present but unreadable ends the call. Going on would make it look like a
    // call that named no target.
    if (!flight->call.target_path) {
      finish_with_answer(request, app_origin_,
                         BridgeAnswer::rejection("malformed " + std::string(path_header) + " header"));
      return;
    }
  }

  if (const char* id = soup_message_headers_get_one(headers, keep_header)) flight->call.keep_as = id;
  if (const char* id = soup_message_headers_get_one(headers, seen_header)) flight->call.seen_as = id;

  std::optional<BodyPart> part;
  if (const char* value = soup_message_headers_get_one(headers, part_header)) {
    part = body_part_from_header(value);
    // Taking a malformed part header for an absent one would run the command on a fragment as if
    // it were the whole body.
    if (!part) {
      finish_with_answer(request, app_origin_,
                         BridgeAnswer::rejection("malformed " + std::string(part_header) + " header"));
      return;
    }
  }

  auto body = GObjectPtr<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request));
  if (!body) {
    received(flight, part, {});
    return;
  }
  // Only a hint for reserving memory: it is 0 when no length is declared, and the reader grows its
  // buffer past it when more bytes arrive.
  const auto expected_size =
      static_cast<std::size_t>(std::max<goffset>(soup_message_headers_get_content_length(headers), 0));
  // The callback may run before `start` returns, when the whole body can be read at once. It holds
  // the flight, and so the request, for the case where reading goes on later.
  RequestBodyReader::start(std::move(body), expected_size,
                           [flight, part](std::string read, std::optional<std::string> failure) {
                             if (failure) {
                               finish_with_answer(flight->request.get(), flight->scheme->app_origin_,
                                                  BridgeAnswer::rejection(std::move(*failure)));
                               return;
                             }
                             flight->scheme->received(flight, part, std::move(read));
                           });
}

// A body in parts passes through here twice: first with its part, then, once complete, with no
// part, which takes the short path to `dispatch`.
void IpcScheme::received(const std::shared_ptr<InFlight>& flight, const std::optional<BodyPart>& part,
                         std::string body) {
  if (!part) {
    flight->body_size = body.size();
    flight->call.body = std::move(body);
    dispatch(flight);
    return;
  }
  // The parts are put together on a thread of their own: copying each into the whole body touches its memory
  // for the first time, which is slow enough to hold the window when a body has tens of megabytes.
  body_part_assembler_.post([this, flight, part = *part, body = std::move(body)]() mutable -> std::function<void()> {
    std::optional<std::string> whole;
    // Success leaves a null answer here. For a body in three parts, the two requests that leave
    // `whole` empty are answered with that null, and the one that completes it goes on to the
    // command.
    BridgeAnswer refusal = answer_of([&] {
      whole = body_parts_.add(part, std::move(body)).whole;
      return BridgeAnswer::null();
    });
    return [this, flight, refusal = std::move(refusal), whole = std::move(whole)]() mutable {
      // Every part but the last is answered at once; the last one carries the call's answer.
      if (refusal.kind == BridgeAnswer::Kind::rejection || !whole) {
        if (trusted_view_ != nullptr) finish_with_answer(flight->request.get(), app_origin_, std::move(refusal));
        return;
      }
      // The command runs with the name and headers of the request that completed the body; those
      // of the earlier parts' requests play no role in it.
      received(flight, std::nullopt, std::move(*whole));
    };
  });
}

// Only the three pool kinds are passed in; `worker` is what remains after the two tests.
WorkerPool& IpcScheme::pool_for(Execution execution) {
  if (execution == Execution::serial_worker) return serial_worker_;
  if (execution == Execution::long_running) return long_running_workers_;
  return workers_;
}

void IpcScheme::dispatch(const std::shared_ptr<InFlight>& flight) {
  // Each copy of the responder shares the flight, so a deferred operation that keeps one also
  // keeps the WebKit request alive until it answers. Call it on the UI thread.
  const Responder respond = [flight](BridgeAnswer answer) {
    // A page that is gone has nobody to answer.
    if (flight->scheme->trusted_view_ == nullptr) return;
    finish_with_answer(flight->request.get(), flight->scheme->app_origin_, std::move(answer),
                       crossing_of(flight->call.name));
  };
  const BridgeRequest& call = flight->call;

  if (is_program_command(call.name)) {
    // A book builder can take a second or more on a long book: run off the UI thread so that the
    // window keeps drawing and answering the page while it works.
    long_running_workers_.post([this, flight, respond]() -> std::function<void()> {
      // An empty result means the name is no program command and becomes the not-found rejection.
      // Exceptions are turned into rejections here, still on the pool's thread.
      auto answer = answer_of([&] { return program_commands_(flight->call).value_or(not_found(flight->call.name)); });
      return [respond, answer = std::move(answer)]() mutable { respond(std::move(answer)); };
    });
    return;
  }
  // Security check: every host-service operation needs a grant for this page.
  const BridgeAnswer refusal = answer_of([&] {
    access_.check_call(call.name, CallingPage{"main", "main", flight->page_uri});
    return BridgeAnswer::null();
  });
  if (refusal.kind == BridgeAnswer::Kind::rejection) {
    respond(refusal);
    return;
  }
  // The lookup follows the grant check, so a refused call gets the same refusal whether or not its
  // name is registered.
  const CommandEntry* entry = registry_.find(call.name);
  if (entry == nullptr) {
    respond(not_found(call.name));
    return;
  }
  switch (entry->execution) {
    case Execution::ui_thread:
      respond(answer_of([&] { return entry->run(flight->call); }));
      return;
    case Execution::worker:
    case Execution::serial_worker:
    case Execution::long_running: {
      auto& pool = pool_for(entry->execution);
      // `entry` points into the registry's map, whose nodes stay in place when others are added,
      // so it remains valid on the pool while the registry lives.
      pool.post([entry, flight, respond]() -> std::function<void()> {
        auto answer = answer_of([&] { return entry->run(flight->call); });
        return [respond, answer = std::move(answer)]() mutable { respond(std::move(answer)); };
      });
      return;
    }
    case Execution::deferred: {
      // Null here means only that the operation has started; its answer comes later through
      // `respond`. If `start` threw after answering, the rejection below would be a second answer
      // to the same request.
      const BridgeAnswer failure = answer_of([&] {
        entry->start(call, respond);
        return BridgeAnswer::null();
      });
      if (failure.kind == BridgeAnswer::Kind::rejection) respond(failure);
      return;
    }
  }
}

}  // namespace fabulanos
