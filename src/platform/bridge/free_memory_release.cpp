#include "platform/bridge/free_memory_release.hpp"

#include <glib.h>
#include <malloc.h>

#include <atomic>

namespace fabulanos {
namespace {

// Late enough for the answer's last pieces to have been let go by WebKit.
constexpr unsigned release_delay_ms = 500;

constexpr int heap_arenas = 2;

std::atomic<bool> release_pending = false;

gboolean release_free_memory(gpointer) {
  release_pending = false;
  // glibc keeps freed heap memory for later allocations, in every thread's arena; the requests
  // that filled it are rare, so it is returned rather than kept.
  malloc_trim(0);
  return G_SOURCE_REMOVE;
}

}  // namespace

void release_free_memory_soon() {
  if (release_pending.exchange(true)) return;
  g_timeout_add(release_delay_ms, release_free_memory, nullptr);
}

void share_few_heap_arenas() { mallopt(M_ARENA_MAX, heap_arenas); }

}  // namespace fabulanos
