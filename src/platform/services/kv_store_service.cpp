#include "platform/services/kv_store_service.hpp"

#include <glib.h>

#include <algorithm>
#include <cerrno>

#include "platform/webview/glib_ptr.hpp"
#include "platform/services/atomic_file_write.hpp"
#include "platform/services/service_error.hpp"

namespace fabulanos {
namespace {

nlohmann::ordered_json read_store_file(const std::filesystem::path& file) {
  GErrorPtr error;
  gchar* data = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(file.c_str(), &data, &length, GErrorOut(error))) {
    if (g_error_matches(error.get(), G_FILE_ERROR, G_FILE_ERROR_NOENT)) return nlohmann::ordered_json::object();
    throw ServiceError(error->message);
  }
  const GCharPtr owner(data);
  auto values = nlohmann::ordered_json::parse(std::string_view(data, length), nullptr, false);
  if (!values.is_object()) throw ServiceError("not a JSON object: " + file.string());
  return values;
}

std::filesystem::path store_key(std::string_view path) {
  const std::filesystem::path relative(path);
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
  if (g_mkdir_with_parents(directory.c_str(), 0700) != 0) {
    throw ServiceError("cannot create directory " + directory.string() + ": " + g_strerror(errno));
  }
  write_file_atomically(file_, values_.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

std::shared_ptr<KeyValueStore> KeyValueStoreService::store(std::string_view path) {
  const auto key = store_key(path);
  std::lock_guard lock(mutex_);
  auto& store = stores_[key];
  if (!store) {
    const auto file = data_directory_ / key;
    store = std::make_shared<KeyValueStore>(check_ ? check_(file) : file);
  }
  return store;
}

}  // namespace fabulanos
