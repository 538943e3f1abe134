#include "access/persisted_grants.hpp"

#include <glib.h>
#include <glib/gstdio.h>

#include <memory>
#include <string>

#include "access/access_error.hpp"

namespace fabulanos {
namespace {

// A header line, then one record per grant: a kind letter, the path's bytes and a NUL. A path
// may hold any byte but NUL, so no escaping is needed and any file name survives.
constexpr std::string_view header = "fabulanos-grants 1\n";
constexpr char file_kind = 'F';
constexpr char directory_kind = 'D';

std::optional<GrantSet> parse(std::string_view text) {
  if (!text.starts_with(header)) return std::nullopt;
  text.remove_prefix(header.size());
  GrantSet grants;
  while (!text.empty()) {
    const auto end = text.find('\0');
    if (end == std::string_view::npos || end < 2 || text[1] != '/') return std::nullopt;
    std::filesystem::path path(text.substr(1, end - 1));
    if (text[0] == file_kind) {
      grants.files.insert(std::move(path));
    } else if (text[0] == directory_kind) {
      grants.directories.insert(std::move(path));
    } else {
      return std::nullopt;
    }
    text.remove_prefix(end + 1);
  }
  return grants;
}

void append_records(std::string& text, char kind, const std::set<std::filesystem::path>& paths) {
  for (const auto& path : paths) {
    text += kind;
    text += path.native();
    text += '\0';
  }
}

}  // namespace

std::optional<GrantSet> read_persisted_grants(const std::filesystem::path& file) {
  gchar* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(file.c_str(), &contents, &length, nullptr)) return std::nullopt;
  std::unique_ptr<gchar, decltype(&g_free)> owner(contents, g_free);
  return parse(std::string_view(contents, length));
}

void write_persisted_grants(const std::filesystem::path& file, const GrantSet& grants) {
  std::string text(header);
  append_records(text, file_kind, grants.files);
  append_records(text, directory_kind, grants.directories);
  GError* error = nullptr;
  if (g_mkdir_with_parents(file.parent_path().c_str(), 0700) != 0 ||
      !g_file_set_contents_full(
          file.c_str(), text.data(), static_cast<gssize>(text.size()),
          static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE), 0600,
          &error)) {
    std::string message = "could not save the path grants to " + file.string();
    if (error != nullptr) {
      message += ": " + std::string(error->message);
      g_error_free(error);
    }
    throw AccessError(message);
  }
}

PersistedGrantsService::PersistedGrantsService(FileScope& scope, const std::filesystem::path& data_directory)
    : grants_(scope.runtime_grants()), file_(data_directory / persisted_grants_file_name) {
  if (auto saved = read_persisted_grants(file_)) grants_.restore(*saved);
  grants_.set_change_listener([this] { save(); });
}

PersistedGrantsService::~PersistedGrantsService() { grants_.set_change_listener({}); }

void PersistedGrantsService::save() noexcept {
  // The snapshot is taken under the save lock, so the file always ends with the latest set even
  // when two threads grant at once.
  std::lock_guard lock(save_mutex_);
  try {
    write_persisted_grants(file_, grants_.snapshot());
  } catch (const std::exception&) {
    // The grant holds for this run all the same; the next change tries again.
  }
}

}  // namespace fabulanos
