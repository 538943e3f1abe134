#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/security_policy.hpp"

namespace fabulanos {

// Sources a served page adds to the policy.
struct PageSources {
  std::vector<std::string> script_nonces;  // bare numbers; written as 'nonce-…'
  std::vector<std::string> style_nonces;
  std::vector<std::string_view> script_hashes;  // complete 'sha256-…' sources
};

// The Content-Security-Policy header for one page: the policy with the page's nonces and hashes
// added. Hashes go to script-src after "'self'", which is added if missing; a directive with
// nothing to add stays as it is, and a missing one is created only when something is added.
std::string content_security_policy_header(const SecurityPolicy& policy, const PageSources& page);

}  // namespace fabulanos
