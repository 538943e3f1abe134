#include "platform/services/atomic_file_write.hpp"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include "platform/webview/glib_ptr.hpp"
#include "platform/services/service_error.hpp"

namespace fabulanos {
namespace {

// The rename is only durable once the directory entry is on disk too.
void flush_directory(const std::filesystem::path& directory) {
  const int descriptor = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

}  // namespace

void write_file_atomically(const std::filesystem::path& target, std::string_view contents) {
  GErrorPtr error;
  const auto flags = static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE);
  if (!g_file_set_contents_full(target.c_str(), contents.data(), static_cast<gssize>(contents.size()), flags, 0666,
                                GErrorOut(error))) {
    throw ServiceError(error->message);
  }
  flush_directory(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."));
}

}  // namespace fabulanos
