/*
 * Builds the policy header for one page by adding its nonces and hashes to a copy of the
 * configured policy, so that one page's sources never leak into the next. The helpers reach their
 * target through directive(), which finds it by name or appends it.
 */
#include "assets/content_security_policy.hpp"

#include <algorithm>

namespace fabulanos {
namespace {

CspDirective& directive(SecurityPolicy& policy, std::string_view name) {
  const auto found = std::find_if(policy.directives.begin(), policy.directives.end(),
                                  [&](const CspDirective& d) { return d.name == name; });
  if (found != policy.directives.end()) return *found;
  return policy.directives.emplace_back(CspDirective{std::string(name), {}});
}

void add_nonces(SecurityPolicy& policy, std::string_view name, const std::vector<std::string>& nonces) {
  // Must come before directive(), which would append a directive without sources, and in CSP such
  // a directive admits nothing.
  if (nonces.empty()) return;
  CspDirective& target = directive(policy, name);
  for (const std::string& nonce : nonces) target.sources.push_back("'nonce-" + nonce + "'");
}

void add_hashes(SecurityPolicy& policy, std::span<const std::string_view> hashes) {
  if (hashes.empty()) return;
  CspDirective& script = directive(policy, "script-src");
  // A newly added script-src takes over from default-src for scripts, so hashes alone would block
  // script files of the page's own origin. With nonce 7 and no script-src in the policy, the
  // sources become 'nonce-7' 'self' and then the hashes.
  if (std::find(script.sources.begin(), script.sources.end(), "'self'") == script.sources.end()) {
    script.sources.emplace_back("'self'");
  }
  script.sources.insert(script.sources.end(), hashes.begin(), hashes.end());
}

}  // namespace

std::string content_security_policy_header(const SecurityPolicy& policy, const PageSources& page) {
  SecurityPolicy served = policy;
  add_nonces(served, "script-src", page.script_nonces);
  add_nonces(served, "style-src", page.style_nonces);
  add_hashes(served, page.script_hashes);
  return served.text();
}

}  // namespace fabulanos
