#pragma once

#include <cstddef>

namespace fabulanos {

// A request or answer of this many bytes or more leaves the allocator holding the memory its
// buffers took, hundreds of megabytes for a book; once it is over, that memory goes back.
inline constexpr std::size_t large_transfer_bytes = 8 << 20;

// Hands the allocator's free memory back to the system shortly, on the main loop: the calls of one
// burst of big requests are served by one release. Any thread.
void release_free_memory_soon();

// Has the host's threads share two heap arenas instead of one each. A book's work runs on several threads (the
// bridge's, the archive's deflating threads), and every arena of its own kept tens of megabytes of the process's
// peak; with two, neither the books nor the saves were slower. Before any thread starts.
void share_few_heap_arenas();

}  // namespace fabulanos
