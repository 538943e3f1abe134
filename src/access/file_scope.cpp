#include "access/file_scope.hpp"

#include <algorithm>
#include <utility>

#include "access/access_error.hpp"
#include "access/path_argument.hpp"

namespace fabulanos {
namespace {

std::filesystem::path absolute_form(const std::filesystem::path& path,
                                    const std::optional<std::filesystem::path>& base) {
  const std::filesystem::path joined = base ? *base / path : path;
  auto normal = std::filesystem::absolute(joined).lexically_normal();
  // "dir/" names dir itself; without this its empty last component would count as an entry below.
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

std::filesystem::path resolved_form(const std::filesystem::path& path) {
  const auto absolute = absolute_form(path, std::nullopt);
  return resolve_path(absolute).value_or(absolute);
}

std::vector<ScopePattern> with_resolved_bases(std::vector<ScopePattern> patterns) {
  for (auto& pattern : patterns) pattern.base = resolved_form(pattern.base);
  return patterns;
}

}  // namespace

FileScope::FileScope(std::vector<ScopePattern> allowed, std::vector<ScopePattern> denied)
    : allowed_(with_resolved_bases(std::move(allowed))), runtime_grants_(std::make_unique<RuntimeGrants>()) {
  // Denials are kept under the directory as named and as resolved, so that a path is refused
  // whichever of the two forms it is spelled in.
  for (auto& pattern : denied) {
    ScopePattern resolved{resolved_form(pattern.base), pattern.glob};
    pattern.base = absolute_form(pattern.base, std::nullopt);
    if (resolved.base != pattern.base) denied_.push_back(std::move(resolved));
    denied_.push_back(std::move(pattern));
  }
}

std::filesystem::path FileScope::check(const std::filesystem::path& path,
                                       const std::optional<std::filesystem::path>& base, FinalLink final) const {
  if (path.empty()) throw forbidden_path("");
  const auto named = base ? *base / path : path;
  refuse_overlong_path(named.native());
  const auto absolute = absolute_form(path, base);
  const auto resolved = resolve_path(absolute, final);
  // Security check: allowance is judged on the resolved path only, so a link planted in an
  // allowed directory cannot reach outside it; a denial on either spelling wins.
  if (!resolved || is_denied(absolute) || is_denied(*resolved) || !is_allowed(*resolved)) {
    if (auto reason = runtime_grants_->refusal(absolute)) throw AccessError(*reason);
    throw forbidden_path(named.native());
  }
  return *resolved;
}

std::optional<std::filesystem::path> FileScope::resolve(const std::filesystem::path& path) const {
  return resolve_path(absolute_form(path, std::nullopt));
}

void FileScope::grant_file(const std::filesystem::path& path) { runtime_grants_->add_file(resolved_form(path)); }

void FileScope::grant_resolved_file(const std::filesystem::path& resolved) { runtime_grants_->add_file(resolved); }

void FileScope::grant_directory(const std::filesystem::path& path) {
  runtime_grants_->add_directory(resolved_form(path));
}

void FileScope::refuse_file(const std::filesystem::path& path, std::string reason) {
  runtime_grants_->refuse(absolute_form(path, std::nullopt), std::move(reason));
}

bool FileScope::is_denied(const std::filesystem::path& path) const {
  return std::ranges::any_of(denied_, [&](const ScopePattern& pattern) { return matches(pattern, path); });
}

bool FileScope::is_allowed(const std::filesystem::path& resolved) const {
  return std::ranges::any_of(allowed_, [&](const ScopePattern& pattern) { return matches(pattern, resolved); }) ||
         runtime_grants_->allows(resolved);
}

}  // namespace fabulanos
