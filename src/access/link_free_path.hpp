#pragma once

#include <sys/types.h>

#include <filesystem>

#include "access/file_descriptor.hpp"

namespace fabulanos {

// Opening and creating what FileScope::check admitted, exactly as it was checked.
//
// check() answers a resolved path: absolute, normal and without any symbolic link on it. These
// functions reach that path without following a link anywhere on it, the last component
// included, so a component swapped for a link after the check (a directory replaced by a link
// to somewhere else) makes them fail with ELOOP instead of leaving the checked directories.
// Thread-safe; they touch nothing but the path given.

// Opens `absolute` with open(2) flags (O_CLOEXEC is always added) through openat2 with
// RESOLVE_NO_SYMLINKS, or open_link_free_stepwise where the kernel lacks openat2. On failure
// the descriptor is invalid and errno says why.
FileDescriptor open_link_free(const std::filesystem::path& absolute, int flags, mode_t mode = 0);

// The same one component at a time, each opened with O_NOFOLLOW below the one before it.
FileDescriptor open_link_free_stepwise(const std::filesystem::path& absolute, int flags, mode_t mode = 0);

// Creates the directory `absolute`, and with `parents` also its missing parents, without
// following a link on the way. An existing directory counts as made only with `parents`.
// Returns 0, or the errno value of the failure.
int make_directory_link_free(const std::filesystem::path& absolute, bool parents, mode_t mode);

}  // namespace fabulanos
