/*
 * Keeps JSON objects in memory, one per store file, and writes the whole object back on save. A
 * name given to store() is vetted as a relative path, joined to the data directory and put through
 * the path check; the resulting file is the key under which the store is shared. The file is read
 * once, when its store is built, so later changes on disk are not seen and the next save replaces
 * them. One mutex guards the map of stores, and each store has its own for its values.
 */
#include "platform/services/kv_store_service.hpp"

#include <fcntl.h>
#include <glib.h>

#include <algorithm>
#include <cerrno>

#include "access/access_error.hpp"
#include "access/link_free_path.hpp"
#include "access/resolve_path.hpp"
#include "platform/services/atomic_file_write.hpp"
#include "platform/services/bounded_json.hpp"
#include "platform/services/read_file_contents.hpp"
#include "platform/services/service_error.hpp"

namespace fabulanos {
namespace {

nlohmann::ordered_json read_store_file(const std::filesystem::path& file) {
  const FileDescriptor descriptor = open_for_reading(file);
  if (!descriptor.valid()) {
    if (errno == ENOENT) return nlohmann::ordered_json::object();
    // Security check: a link on the checked path was swapped in after the check.
    if (errno == ELOOP) throw forbidden_path(file.native());
    throw ServiceError("cannot open " + file.string() + ": " + g_strerror(errno));
  }
  auto values = parse_bounded_json(read_file_contents(descriptor, file)).value;
  if (!values.is_object()) throw ServiceError("not a JSON object: " + file.string());
  return values;
}

std::filesystem::path resolved_store_file(const std::filesystem::path& file) {
  auto resolved = resolve_path(file);
  if (!resolved) throw ServiceError("invalid store path: " + file.string());
  return std::move(*resolved);
}

std::filesystem::path store_key(std::string_view path) {
  const std::filesystem::path relative(path);
  // The ".." test runs before normalisation, so "a/../b.json" is refused although it would stay
  // inside, while "./a//b.json" passes and becomes "a/b.json".
  const bool escapes = path.empty() || relative.is_absolute() || path.find('\0') != std::string_view::npos ||
                       std::ranges::any_of(relative, [](const auto& component) { return component == ".."; });
  if (escapes) throw ServiceError("invalid store path: " + std::string(path.substr(0, path.find('\0'))));
  return relative.lexically_normal();
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)), values_(read_store_file(file_)) {}

std::optional<nlohmann::ordered_json> KeyValueStore::get(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(std::string(key));
  if (found == values_.end()) return std::nullopt;
  return *found;
}

void KeyValueStore::set(const std::string& key, nlohmann::ordered_json value) {
  std::lock_guard lock(mutex_);
  values_[key] = std::move(value);
}

bool KeyValueStore::erase(std::string_view key) {
  std::lock_guard lock(mutex_);
  return values_.erase(std::string(key)) > 0;
}

void KeyValueStore::save() const {
  // Held through the write so that two saves land in the order they were asked for.
  std::lock_guard lock(mutex_);
  const auto directory = file_.parent_path();
  // The result is an errno value, zero on success, and ELOOP is reported as a forbidden path just
  // as it is when the file is opened.
  if (const int error_number = make_directory_link_free(directory, true, 0700)) {
    if (error_number == ELOOP) throw forbidden_path(directory.native());
    throw ServiceError("cannot create directory " + directory.string() + ": " + g_strerror(error_number));
  }
  // With the replace handler, invalid UTF-8 in a value is written as U+FFFD; the default handler
  // would make dump() throw and nothing would be saved.
  write_file_atomically(file_, values_.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

KeyValueStoreService::KeyValueStoreService(std::filesystem::path data_directory, PathCheck check)
    : data_directory_(std::move(data_directory)), check_(check ? std::move(check) : resolved_store_file) {}

std::shared_ptr<KeyValueStore> KeyValueStoreService::store(std::string_view path) {
  // Checked at every call, not once per name: a link changed since would otherwise lead the
  // store's saves to a file that was never checked.
  const auto file = check_(data_directory_ / store_key(path));
  std::lock_guard lock(mutex_);
  // If loading throws, the entry stays null and the next call for this file tries again. The lock
  // is held while loading, so two first calls cannot build two stores for one file.
  auto& store = stores_[file];
  if (!store) store = std::make_shared<KeyValueStore>(file);
  return store;
}

}  // namespace fabulanos
