#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "config/package_information.hpp"

namespace fabulanos {

// Lets WebKitWebDriver drive the application: allows automation on the context and answers each
// session's request for a browsing context with the view `web_view_for_session` gives, which must
// have been created controlled by automation. Only for a start with --automation.
class AutomationSupport {
 public:
  using WebViewSource = std::function<WebKitWebView*()>;

  AutomationSupport(WebKitWebContext* context, const PackageInformation& package, WebViewSource web_view_for_session);
  ~AutomationSupport();
  AutomationSupport(const AutomationSupport&) = delete;
  AutomationSupport& operator=(const AutomationSupport&) = delete;

 private:
  static void on_context_automation_started(WebKitWebContext* context, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* on_session_create_web_view(WebKitAutomationSession* session, gpointer self);

  WebKitWebContext* context_;
  const PackageInformation& package_;
  WebViewSource web_view_for_session_;
  gulong started_handler_ = 0;
};

}  // namespace fabulanos
