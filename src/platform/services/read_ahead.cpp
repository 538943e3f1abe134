/*
 * Reads a file on another thread before it is asked for, and hands the contents over only if the
 * file is provably unchanged. start() launches the read and remembers it as the single pending
 * one; take() claims it, waits for it and compares the identity recorded then with that of the
 * file now opened. Any doubt yields nothing, and the caller reads the file itself.
 */
#include "platform/services/read_ahead.hpp"

#include <time.h>

#include <utility>

#include "platform/services/read_file_contents.hpp"

namespace fabulanos {
namespace {

// File times come from a coarse clock, a few milliseconds a step; a second leaves room for any file system's.
constexpr time_t settled_seconds = 1;

bool equal(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Seconds alone would mislead: a change at 10.9 and a read at 11.2 differ by one second but are
// only 0.3 apart, so the nanoseconds decide and this is false. A read at 11.95 passes.
bool earlier_by_settling(const timespec& changed, const timespec& read_began) {
  const time_t margin = read_began.tv_sec - changed.tv_sec;
  return margin > settled_seconds || (margin == settled_seconds && changed.tv_nsec <= read_began.tv_nsec);
}

}  // namespace

void ReadAhead::start(std::filesystem::path file, Reader read) {
  auto snapshot = std::async(std::launch::async, [file, read = std::move(read)] { return snapshot_of(file, read); });
  std::lock_guard lock(mutex_);
  pending_ = Pending{std::move(file), std::move(snapshot)};
}

std::optional<std::string> ReadAhead::take(const std::filesystem::path& file, const FileDescriptor& opened) {
  std::optional<Pending> pending;
  {
    std::lock_guard lock(mutex_);
    if (!pending_ || pending_->file != file) return std::nullopt;
    // Taken out under the lock, so a read serves one caller at most; the wait for it comes after
    // the lock is released.
    pending = std::exchange(pending_, std::nullopt);
  }
  std::optional<Snapshot> snapshot = pending->snapshot.get();
  const auto now = identity_of(opened);
  if (!snapshot || !now || !same(snapshot->identity, *now)) return std::nullopt;
  return std::move(snapshot->contents);
}

std::optional<ReadAhead::Identity> ReadAhead::identity_of(const FileDescriptor& opened) {
  struct stat status {};
  if (!opened.valid() || fstat(opened.get(), &status) != 0) return std::nullopt;
  return Identity{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

bool ReadAhead::same(const Identity& a, const Identity& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size && equal(a.modified, b.modified) &&
         equal(a.changed, b.changed);
}

std::optional<ReadAhead::Snapshot> ReadAhead::snapshot_of(const std::filesystem::path& file, const Reader& read) {
  try {
    timespec began{};
    clock_gettime(CLOCK_REALTIME, &began);
    const FileDescriptor descriptor = open_for_reading(file);
    const auto before = identity_of(descriptor);
    // A file changed just before the read is turned down, because another write within the same
    // clock step could leave identical times and go unnoticed by the comparisons.
    if (!before || !earlier_by_settling(before->changed, began)) return std::nullopt;
    std::string contents = read(descriptor, file);
    const auto after = identity_of(descriptor);
    // A write during the read could leave a mix of old and new bytes, so the identity must be the
    // same on both sides of it.
    if (!after || !same(*before, *after)) return std::nullopt;
    return Snapshot{*after, std::move(contents)};
  } catch (...) {
    // Whoever asks reads the file and meets the failure itself.
    return std::nullopt;
  }
}

}  // namespace fabulanos
