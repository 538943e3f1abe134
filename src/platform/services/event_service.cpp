/*
 * Passes host events to the page by running a script in its web view, and keeps track of which
 * event names the page listens to. attach ties the service to the view's load and crash signals,
 * and both lead to forget_page, so listeners never outlast their page. emit answers false at once
 * when nobody can hear the event; otherwise the answer comes once the script has finished.
 */
#include "platform/services/event_service.hpp"

#include <webkit2/webkit2.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/webview/glib_ptr.hpp"
#include "platform/services/guarded_callback.hpp"

namespace fabulanos {
namespace {

// Carries the callback through the asynchronous script call; emit allocates it and
// on_dispatch_finished frees it.
struct PendingDelivery {
  EventService::Delivery delivered;
};

void on_dispatch_finished(GObject* view, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingDelivery> pending(static_cast<PendingDelivery*>(data));
  GErrorPtr error;
  const auto value = GObjectPtr<JSCValue>::adopt(
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, GErrorOut(error)));
  if (pending->delivered) {
    // A script that ran without error still counts as undelivered when its value is false in
    // JavaScript terms.
    guarded_callback([&] { pending->delivered(!error && value && jsc_value_to_boolean(value.get())); });
  }
}

}  // namespace

EventService::~EventService() {
  // Null when nothing was attached or the view went first, as the weak pointer clears it; the
  // handlers went with the view then.
  if (view_ == nullptr) return;
  // The view may live on, and its handlers hold a bare pointer to this service.
  g_signal_handler_disconnect(view_, load_handler_);
  g_signal_handler_disconnect(view_, terminated_handler_);
  g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

void EventService::attach(WebKitWebView* view) {
  view_ = view;
  // The view goes with its window; this service outlives both.
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  page_alive_ = true;
  load_handler_ = g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), this);
  terminated_handler_ = g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
}

int EventService::listen(const std::string& event) {
  const int id = next_id_++;
  listeners_[event].insert(id);
  return id;
}

void EventService::unlisten(const std::string& event, int id) {
  const auto found = listeners_.find(event);
  if (found == listeners_.end()) return;
  found->second.erase(id);
  // has_listener tests just for the name, so an empty set left behind would count as a listener.
  if (found->second.empty()) listeners_.erase(found);
}

bool EventService::has_listener(std::string_view event) const { return listeners_.contains(event); }

void EventService::emit(std::string_view event, const std::string& payload_json, Delivery delivered) {
  if (!page_alive() || !has_listener(event)) {
    if (delivered) delivered(false);
    return;
  }
  // The event name is quoted by the JSON writer; the payload is already one JSON value.
  const std::string script =
      "window.__fabulanosHost.dispatch(" + nlohmann::json(std::string(event)).dump() + "," + payload_json + ")";
  // An event "saved" with payload {"n":1} runs dispatch("saved",{"n":1}), and the value of that
  // call is what on_dispatch_finished reads.
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, on_dispatch_finished, new PendingDelivery{std::move(delivered)});
}

void EventService::on_load_changed(WebKitWebView*, int load_event, EventService* self) {
  // Until the commit the old page is still in place with its listeners, so earlier load stages
  // change nothing.
  if (load_event == WEBKIT_LOAD_COMMITTED) self->forget_page(true);
}

void EventService::on_web_process_terminated(WebKitWebView*, int, EventService* self) { self->forget_page(false); }

void EventService::forget_page(bool alive) {
  // next_id_ is not reset, so a late unlisten with an old page's id cannot remove a listener of
  // the new page.
  listeners_.clear();
  page_alive_ = alive;
}

}  // namespace fabulanos
