#pragma once

#include <functional>
#include <optional>
#include <string>

typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace fabulanos {

class UrlScope;

// linkService: opens addresses in the system browser, within the URL scope. It also installs the
// link-click script into every page: a primary click (no Meta, no Alt) on a link that opens in a
// new window or is clicked with Ctrl or Shift, and that the page has not handled, opens an
// http, https, mailto or tel address through openUrl instead of navigating the web view.
//
// Threads: UI thread only.
class LinkService {
 public:
  // `failure` is the system's text, or nothing when the browser was started.
  using Opened = std::function<void(std::optional<std::string> failure)>;

  explicit LinkService(const UrlScope& scope) : scope_(scope) {}

  // Throws AccessError at once for an address outside the scope; nothing is opened then.
  void open_url(const std::string& url, Opened opened) const;

  static void install_link_click_script(WebKitUserContentManager* content);

 private:
  const UrlScope& scope_;
};

}  // namespace fabulanos
