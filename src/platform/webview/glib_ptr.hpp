#pragma once

#include <glib-object.h>

#include <memory>
#include <string>
#include <utility>

namespace fabulanos {

// Owns one reference to a GObject. Wrap a "transfer full" result with adopt() and a "transfer none"
// one with ref(), which also sinks a floating reference.
template <typename T>
class GObjectPtr {
 public:
  GObjectPtr() = default;
  static GObjectPtr adopt(T* object) { return GObjectPtr(object); }
  static GObjectPtr ref(T* object) {
    if (object != nullptr) g_object_ref_sink(object);
    return GObjectPtr(object);
  }

  GObjectPtr(const GObjectPtr& other) : object_(other.object_) {
    if (object_ != nullptr) g_object_ref(object_);
  }
  GObjectPtr(GObjectPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectPtr& operator=(GObjectPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~GObjectPtr() {
    if (object_ != nullptr) g_object_unref(object_);
  }

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  explicit GObjectPtr(T* object) : object_(object) {}

  T* object_ = nullptr;
};

struct GErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

// Hands a C call its GError** and gives whatever error the call sets to `owner` once the call's
// full expression has ended:
//   GErrorPtr error;
//   if (!g_file_get_contents(path, &data, &length, GErrorOut(error))) use(error->message);
class GErrorOut {
 public:
  explicit GErrorOut(GErrorPtr& owner) : owner_(owner) {}
  ~GErrorOut() { owner_.reset(error_); }
  GErrorOut(const GErrorOut&) = delete;
  GErrorOut& operator=(const GErrorOut&) = delete;

  operator GError**() { return &error_; }

 private:
  GErrorPtr& owner_;
  GError* error_ = nullptr;
};

struct GBytesDeleter {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesDeleter>;

// Bytes over the text's own buffer, without a copy; the text lives as long as the bytes.
inline GBytesPtr bytes_taking(std::string text) {
  auto* owned = new std::string(std::move(text));
  return GBytesPtr(g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer data) { delete static_cast<std::string*>(data); }, owned));
}

// Bytes over a buffer others hold too, without a copy; the buffer lives as long as the bytes.
inline GBytesPtr bytes_sharing(std::shared_ptr<const std::string> buffer) {
  auto* held = new std::shared_ptr<const std::string>(std::move(buffer));
  return GBytesPtr(g_bytes_new_with_free_func(
      (*held)->data(), (*held)->size(),
      [](gpointer data) { delete static_cast<std::shared_ptr<const std::string>*>(data); }, held));
}

// For "transfer full" results; a floating variant (g_variant_new) must be sunk before it is owned.
struct GVariantDeleter {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
using GVariantPtr = std::unique_ptr<GVariant, GVariantDeleter>;

struct GFreeDeleter {
  void operator()(void* memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

}  // namespace fabulanos
