#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

typedef struct _WebKitWebView WebKitWebView;

namespace fabulanos {

// eventService: events from the host to the page. The page registers a listener per event name
// (listen / unlisten); emit() hands an event to every page listener of that name.
//
// Page side: the host bridge script's global object receives every event (see
// host_bridge_script.js). A new page starts with no listeners, and a page whose web process has
// died has none either.
//
// Threads: UI thread only.
class EventService {
 public:
  using Delivery = std::function<void(bool delivered)>;

  EventService() = default;
  ~EventService();
  EventService(const EventService&) = delete;
  EventService& operator=(const EventService&) = delete;

  // Follows the page shown in `view`: forgets listeners when a new page commits or the web
  // process dies. The view may go first: the service then has no page.
  void attach(WebKitWebView* view);

  int listen(const std::string& event);
  void unlisten(const std::string& event, int id);
  bool has_listener(std::string_view event) const;
  bool page_alive() const { return view_ != nullptr && page_alive_; }

  // `payload_json` is one JSON value. `delivered` (optional) learns whether the page ran its
  // listeners; it is false without a page or a listener, or when the script failed.
  void emit(std::string_view event, const std::string& payload_json, Delivery delivered = {});

 private:
  static void on_load_changed(WebKitWebView* view, int load_event, EventService* self);
  static void on_web_process_terminated(WebKitWebView* view, int reason, EventService* self);
  void forget_page(bool alive);

  WebKitWebView* view_ = nullptr;
  bool page_alive_ = false;
  std::map<std::string, std::set<int>, std::less<>> listeners_;
  int next_id_ = 1;
  unsigned long load_handler_ = 0;
  unsigned long terminated_handler_ = 0;
};

}  // namespace fabulanos
