/*
 * Builds the web view's content security policy and writes it out as header text. Both public
 * variants go through one builder, so they can differ only in the connection sources. Directives
 * keep their listed order through to the text.
 */
#include "config/security_policy.hpp"

namespace fabulanos {
namespace {

constexpr std::string_view development_server_websocket_origin = "ws://localhost:1420";

std::string https_origin(std::string_view host) { return "https://" + std::string(host); }

SecurityPolicy policy(const PolicyHosts& hosts, bool development) {
  std::vector<std::string> connect_sources{"'self'", "ipc:", std::string(bridge_http_origin)};
  if (development) connect_sources.emplace_back(development_server_websocket_origin);
  connect_sources.push_back(https_origin(hosts.usage_host));
  connect_sources.push_back(https_origin(hosts.site_host));

  // Keywords such as 'self' carry their own single quotes, since the header syntax would read a
  // bare word as a host.
  return SecurityPolicy{{
      {"default-src", {"'self'"}},
      {"script-src", {"'self'"}},
      {"style-src", {"'self'", "'unsafe-inline'"}},
      {"img-src", {"'self'", "data:", "blob:", "asset:", std::string(asset_http_origin)}},
      {"font-src", {"'self'", "data:"}},
      {"connect-src", std::move(connect_sources)},
  }};
}

}  // namespace

std::string SecurityPolicy::text() const {
  std::string result;
  for (const CspDirective& directive : directives) {
    // An empty result marks the first directive, giving "default-src 'self'; script-src 'self'"
    // with no trailing separator.
    if (!result.empty()) result += "; ";
    result += directive.name;
    for (const std::string& source : directive.sources) result += " " + source;
  }
  return result;
}

SecurityPolicy production_policy(const PolicyHosts& hosts) { return policy(hosts, false); }

SecurityPolicy development_policy(const PolicyHosts& hosts) { return policy(hosts, true); }

}  // namespace fabulanos
