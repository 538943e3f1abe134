/*
 * Hands an address to the desktop's default handler once the URL scope has let it through, and
 * reports the outcome later through the caller's callback. Separately, it adds the link-click
 * script to a page's content manager.
 */
#include "platform/services/link_service.hpp"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "access/url_scope.hpp"
#include "platform/webview/glib_ptr.hpp"
#include "platform/services/link_click_script.hpp"
#include "platform/services/guarded_callback.hpp"

namespace fabulanos {
namespace {

void on_launched(GObject*, GAsyncResult* result, gpointer data) {
  // Takes back ownership of the callback that open_url allocated, so it is freed on every way out.
  std::unique_ptr<LinkService::Opened> opened(static_cast<LinkService::Opened*>(data));
  GErrorPtr error;
  const bool launched = g_app_info_launch_default_for_uri_finish(result, GErrorOut(error));
  guarded_callback([&] { (*opened)(launched ? std::nullopt : std::optional<std::string>(error->message)); });
}

}  // namespace

void LinkService::open_url(const std::string& url, Opened opened) const {
  scope_.check(url);
  g_app_info_launch_default_for_uri_async(url.c_str(), nullptr, nullptr, on_launched, new Opened(std::move(opened)));
}

// The content manager holds its own reference to the script, so the one from creation is dropped
// here.
void LinkService::install_link_click_script(WebKitUserContentManager* content) {
  WebKitUserScript* script = webkit_user_script_new(link_click_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace fabulanos
