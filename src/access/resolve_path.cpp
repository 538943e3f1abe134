#include "access/resolve_path.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "access/file_descriptor.hpp"

namespace fabulanos {
namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int max_links = 40;

// Components still to walk, the next one at the back.
using Pending = std::vector<std::string>;

void push_components(Pending& pending, std::string_view path) {
  const std::size_t first_new = pending.size();
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (end > start) pending.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first_new), pending.end());
}

void append_component(std::string& path, const std::string& component) {
  if (path.back() != '/') path += '/';
  path += component;
}

void remove_last_component(std::string& path) {
  const auto slash = path.rfind('/');
  path.erase(slash == 0 ? 1 : slash);
}

FileDescriptor open_root() { return FileDescriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)); }

std::optional<std::string> link_target(const FileDescriptor& link) {
  std::string target(PATH_MAX, '\0');
  const ssize_t length = readlinkat(link.get(), "", target.data(), target.size());
  if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
  target.resize(static_cast<std::size_t>(length));
  return target;
}

}  // namespace

// std::filesystem::weakly_canonical is not enough here: it stops resolving at the first
// component that does not exist, so a dangling link inside an allowed directory would be judged
// by its own name while a write through it creates a file wherever it points.
std::optional<std::filesystem::path> resolve_path(const std::filesystem::path& absolute, FinalLink final) {
  Pending pending;
  push_components(pending, absolute.native());
  std::string resolved = "/";
  // The object `resolved` names, while it exists; each lookup starts from it.
  FileDescriptor current = open_root();
  int links = 0;
  while (!pending.empty()) {
    const std::string component = std::move(pending.back());
    pending.pop_back();
    if (component == ".") continue;
    if (component == "..") {
      remove_last_component(resolved);
      if (current.valid()) current = FileDescriptor(openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      continue;
    }
    append_component(resolved, component);
    // Nothing below a missing (or unsearchable) component exists to be followed.
    if (!current.valid()) continue;
    if (pending.empty() && final == FinalLink::keep) break;
    FileDescriptor next(openat(current.get(), component.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!next.valid() || fstat(next.get(), &status) != 0) {
      current = FileDescriptor();
      continue;
    }
    if (!S_ISLNK(status.st_mode)) {
      current = std::move(next);
      continue;
    }
    if (++links > max_links) return std::nullopt;
    const auto target = link_target(next);
    if (!target) return std::nullopt;
    // The link's name gives way to its target, read from the directory that holds the link.
    remove_last_component(resolved);
    push_components(pending, *target);
    if (target->starts_with('/')) {
      resolved.erase(1);  // back to "/"
      current = open_root();
    }
  }
  return resolved;
}

}  // namespace fabulanos
