/*
 * Checks how the sources of one page are merged into a base policy and written out as one header
 * text. Each table row holds a policy, the page's nonces and hashes, and the exact header
 * expected, so the order of directives and sources counts too.
 */
#include "assets/content_security_policy.hpp"

#include <gtest/gtest.h>

namespace fabulanos {
namespace {

const SecurityPolicy policy{{
    {"default-src", {"'self'"}},
    {"script-src", {"'self'"}},
    {"style-src", {"'self'", "'unsafe-inline'"}},
}};

struct PolicyCase {
  const char* name;
  SecurityPolicy policy;
  PageSources sources;
  const char* expected;
};

// A hash brings 'self' along when script-src lacks it. Once script-src exists, browsers no longer
// consult default-src for scripts, so a script-src created with the hash alone would block the
// application's own script files. The policy above must stay defined before this table, which
// copies it.
const PolicyCase policy_cases[] = {
    {"nothing to add leaves the policy as it is",
     policy,
     {},
     "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'"},
    {"hashes follow 'self'",
     policy,
     {.script_nonces = {}, .style_nonces = {}, .script_hashes = {"'sha256-A'", "'sha256-B'"}},
     "default-src 'self'; script-src 'self' 'sha256-A' 'sha256-B'; style-src 'self' 'unsafe-inline'"},
    {"nonces go to their own directives",
     policy,
     {.script_nonces = {"11"}, .style_nonces = {"22", "33"}, .script_hashes = {}},
     "default-src 'self'; script-src 'self' 'nonce-11'; style-src 'self' 'unsafe-inline' 'nonce-22' 'nonce-33'"},
    {"'self' is added before hashes when missing",
     SecurityPolicy{{{"script-src", {"https://cdn.example"}}}},
     {.script_nonces = {}, .style_nonces = {}, .script_hashes = {"'sha256-A'"}},
     "script-src https://cdn.example 'self' 'sha256-A'"},
    {"a missing script-src is created for hashes",
     SecurityPolicy{{{"default-src", {"'self'"}}}},
     {.script_nonces = {}, .style_nonces = {}, .script_hashes = {"'sha256-A'"}},
     "default-src 'self'; script-src 'self' 'sha256-A'"},
};

TEST(ContentSecurityPolicy, AddsThePageSourcesToThePolicy) {
  for (const PolicyCase& row : policy_cases) {
    EXPECT_EQ(content_security_policy_header(row.policy, row.sources), row.expected) << row.name;
  }
}

}  // namespace
}  // namespace fabulanos
