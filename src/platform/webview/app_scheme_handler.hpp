#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

#include "assets/asset_table.hpp"
#include "config/security_policy.hpp"

namespace fabulanos {

// The application's own URI scheme; the entry page is app://localhost/index.html.
inline constexpr std::string_view app_scheme = "app";
inline constexpr std::string_view app_origin = "app://localhost";

// Serves the embedded assets on the application's scheme, from memory. The table and policy must
// outlive the web context the handler is registered on; requests are answered on the main thread.
class AppSchemeHandler {
 public:
  AppSchemeHandler(const AssetTable& assets, const SecurityPolicy& policy) : assets_(assets), policy_(policy) {}
  AppSchemeHandler(const AppSchemeHandler&) = delete;
  AppSchemeHandler& operator=(const AppSchemeHandler&) = delete;

  // Registers the scheme, marked secure (crypto APIs need a secure context) and CORS-enabled.
  void register_on(WebKitWebContext* context);

  // Finishes the request exactly once, with the asset or an error.
  void handle(WebKitURISchemeRequest* request) const;

 private:
  const AssetTable& assets_;
  const SecurityPolicy& policy_;
};

}  // namespace fabulanos
