/*
 * Holds a list of wildcard patterns and throws when a URL matches none of them, so an empty list
 * refuses every URL.
 */
#include "access/url_scope.hpp"

#include <algorithm>
#include <utility>

#include "access/access_error.hpp"
#include "access/wildcard_match.hpp"

namespace fabulanos {

UrlScope::UrlScope(std::vector<std::string> allowed) : allowed_(std::move(allowed)) {}

void UrlScope::check(std::string_view url) const {
  if (std::ranges::none_of(allowed_, [&](const std::string& pattern) { return wildcard_match(pattern, url); })) {
    throw AccessError("Not allowed to open url " + std::string(url));
  }
}

}  // namespace fabulanos
