#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "access/resolve_path.hpp"
#include "access/runtime_grants.hpp"
#include "access/scope_pattern.hpp"

namespace fabulanos {

// The file-access scope of fileService: compiled allowed and denied patterns, plus the run-time
// grants (files picked in dialogs, handed-over documents). A denial wins over any allowance.
//
// Threads: check() and the grant calls may run on any thread at the same time. The compiled
// patterns never change after construction; the run-time grants carry their own lock.
class FileScope {
 public:
  // Bases are resolved (symbolic links, existing prefix) once, here.
  FileScope(std::vector<ScopePattern> allowed, std::vector<ScopePattern> denied);

  // Checks a path that parse_path_argument() produced. A relative path is taken relative to
  // `base` when given, else to the working directory. Every existing prefix is resolved before
  // matching, so a symbolic link cannot lead out of the scope; a path that does not exist yet is
  // judged by its resolved parent. With FinalLink::keep a link in the last place is judged (and
  // answered) as itself, for operations on the link such as removing it.
  //
  // Returns the resolved absolute path, free of links: open it with open_link_free() (or make it
  // with make_directory_link_free()), never by name, so that what is opened is what was checked.
  // Throws AccessError "forbidden path: <path>" (or the reason a handed-over document was
  // refused, see refuse_file), and "path too long: …" before any work on an overlong path.
  std::filesystem::path check(const std::filesystem::path& path,
                              const std::optional<std::filesystem::path>& base = std::nullopt,
                              FinalLink final = FinalLink::follow) const;

  // The absolute form of `path` with every symbolic link replaced, as check() judges it, or
  // nothing on a link loop. Checks nothing.
  std::optional<std::filesystem::path> resolve(const std::filesystem::path& path) const;

  // Grants one file (never its directory or siblings), or a directory with everything below.
  // Relative paths are taken against the working directory; the resolved form is stored.
  void grant_file(const std::filesystem::path& path);
  void grant_directory(const std::filesystem::path& path);

  // Grants exactly `resolved`, an answer of resolve() that the caller has already examined, without
  // resolving it again: whatever its path leads to later, only a file reached at that path, free
  // of links, is admitted.
  void grant_resolved_file(const std::filesystem::path& resolved);

  // Grants nothing, but makes check() refuse `path`, as spelled, with `reason` in place of the
  // forbidden-path text: the page then tells the user why a handed-over document did not open.
  void refuse_file(const std::filesystem::path& path, std::string reason);

  // Stays at one address for the scope's life, also when the scope is moved.
  RuntimeGrants& runtime_grants() { return *runtime_grants_; }
  const RuntimeGrants& runtime_grants() const { return *runtime_grants_; }

 private:
  bool is_denied(const std::filesystem::path& path) const;
  bool is_allowed(const std::filesystem::path& resolved) const;

  std::vector<ScopePattern> allowed_;
  std::vector<ScopePattern> denied_;
  std::unique_ptr<RuntimeGrants> runtime_grants_;
};

}  // namespace fabulanos
