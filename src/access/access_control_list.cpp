/*
 * Puts a page's call through checks in a fixed order: the program's own commands pass at once,
 * then a denial refuses, then some grant has to fit both the page's origin and one of its labels.
 * Origins are reduced to lower-case scheme and authority when the list is built and again at each
 * call, so the two sides compare as plain text. A normal return means the call is allowed; a
 * refusal is an AccessError.
 */
#include "access/access_control_list.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "access/access_error.hpp"
#include "access/wildcard_match.hpp"

namespace fabulanos {
namespace {

// The program's own commands are answered by its command handler and never need a grant.
constexpr std::array<std::string_view, 5> program_commands = {"build_pdf", "export_epub", "build_zip",
                                                              "take_pending_file", "can_self_update"};

// "Scheme://authority" of a URL or origin, lower-cased; empty when the text has no authority
// (such as the opaque origin "null").
std::string origin_of(std::string_view url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos || scheme_end == 0) return {};
  const auto authority_end = url.find_first_of("/?#", scheme_end + 3);
  std::string origin(url.substr(0, authority_end));
  std::ranges::transform(origin, origin.begin(), [](unsigned char c) { return std::tolower(c); });
  return origin;
}

bool any_matches(const std::vector<std::string>& patterns, std::string_view label) {
  return std::ranges::any_of(patterns, [&](const std::string& pattern) { return wildcard_match(pattern, label); });
}

}  // namespace

AccessControlList::AccessControlList(GrantTable granted, std::set<std::string, std::less<>> denied,
                                     const std::vector<std::string>& local_origins, FileScope file_scope,
                                     UrlScope url_scope)
    : granted_(std::move(granted)),
      denied_(std::move(denied)),
      file_scope_(std::move(file_scope)),
      url_scope_(std::move(url_scope)) {
  for (const auto& origin : local_origins) {
    if (auto normal = origin_of(origin); !normal.empty()) local_origins_.push_back(std::move(normal));
  }
}

void AccessControlList::check_call(std::string_view operation, const CallingPage& page) const {
  if (std::ranges::find(program_commands, operation) != program_commands.end()) return;
  const auto refuse = [&] { throw AccessError("Command " + std::string(operation) + " not allowed by ACL"); };
  if (denied_.contains(operation)) refuse();
  const auto grants = granted_.find(operation);
  // refuse() throws, so the end iterator is never dereferenced below.
  if (grants == granted_.end()) refuse();
  const bool local = is_local(page.origin);
  const bool granted = std::ranges::any_of(grants->second, [&](const CommandGrant& grant) {
    // Only a grant marked local can match, and only for a page of a local origin; after that,
    // either label is enough.
    const bool origin_matches = grant.origin == GrantOrigin::local && local;
    return origin_matches && (any_matches(grant.window_patterns, page.window_label) ||
                              any_matches(grant.webview_patterns, page.webview_label));
  });
  if (!granted) refuse();
}

bool AccessControlList::is_local(std::string_view origin) const {
  const auto normal = origin_of(origin);
  // An origin without an authority, such as "null", is never local.
  return !normal.empty() && std::ranges::find(local_origins_, normal) != local_origins_.end();
}

}  // namespace fabulanos
