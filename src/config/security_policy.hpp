#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fabulanos {

// Origins the web-view layer answers on besides the application's own scheme.
inline constexpr std::string_view bridge_http_origin = "http://ipc.localhost";
inline constexpr std::string_view asset_http_origin = "http://asset.localhost";

struct CspDirective {
  std::string name;
  std::vector<std::string> sources;
};

// A content security policy as ordered directives; text() gives the header form.
struct SecurityPolicy {
  std::vector<CspDirective> directives;

  std::string text() const;
};

struct PolicyHosts {
  std::string_view usage_host;
  std::string_view site_host;
};

// The policy of the shipped build.
SecurityPolicy production_policy(const PolicyHosts& hosts);
// The same, plus the development server's WebSocket origin for a run against it.
SecurityPolicy development_policy(const PolicyHosts& hosts);

}  // namespace fabulanos
