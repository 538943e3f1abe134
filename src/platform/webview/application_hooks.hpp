#pragma once

#include <functional>

typedef struct _WebKitWebContext WebKitWebContext;

namespace fabulanos {

class MainWindow;

// What the application's owner adds to the web-view layer. Each hook is optional and runs on the
// user-interface thread inside the activate handler, in this order and once per object:
//
//   1. prepare_web_context: once, before any window or page exists. Register URI schemes here.
//   2. prepare_web_view: for each window of the configuration, once its window and web view exist
//      and before the view's first load and show. Add user scripts and script message handlers to
//      the view's user content manager here, and connect per-view and per-window signals (close
//      requests). The window stays owned by the application.
//   3. ready: once, right after the windows have been created, in the same callback. The pages'
//      requests are answered on this thread, so none is answered before it has returned.
//
// An exception from a hook ends the start-up (status 101, the message on standard error).
struct ApplicationHooks {
  std::function<void(WebKitWebContext* context)> prepare_web_context;
  std::function<void(MainWindow& window)> prepare_web_view;
  std::function<void()> ready;
};

}  // namespace fabulanos
