/*
 * Answers WebKitWebDriver through two chained signals: the context's "automation-started" hands
 * over a session, which is told the application's name and version and then connected to
 * "create-web-view", where the callback supplies an existing view. Both handlers carry a raw
 * pointer to this object.
 */
#include "platform/webview/automation.hpp"

namespace fabulanos {

AutomationSupport::AutomationSupport(WebKitWebContext* context, const PackageInformation& package,
                                     WebViewSource web_view_for_session)
    : context_(context), package_(package), web_view_for_session_(std::move(web_view_for_session)) {
  webkit_web_context_set_automation_allowed(context_, TRUE);
  started_handler_ = g_signal_connect(context_, "automation-started", G_CALLBACK(on_context_automation_started), this);
}

// The context is reference-counted and may outlast this object, so its handler must not stay
// connected; the context still has to be alive here.
AutomationSupport::~AutomationSupport() { g_signal_handler_disconnect(context_, started_handler_); }

void AutomationSupport::on_context_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                                      gpointer self) {
  const auto* support = static_cast<AutomationSupport*>(self);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, support->package_.name.c_str());
  const SemanticVersion& version = support->package_.version;
  webkit_application_info_set_version(info, static_cast<guint64>(version.major), static_cast<guint64>(version.minor),
                                      static_cast<guint64>(version.patch));
  webkit_automation_session_set_application_info(session, info);
  // The session holds its own reference, so the one from creation is released.
  webkit_application_info_unref(info);
  // The session lives no longer than the context, and this object lives as long as the context.
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_session_create_web_view), self);
}

WebKitWebView* AutomationSupport::on_session_create_web_view(WebKitAutomationSession*, gpointer self) {
  return static_cast<AutomationSupport*>(self)->web_view_for_session_();
}

}  // namespace fabulanos
