#pragma once

#include <filesystem>
#include <string>

#include "access/file_descriptor.hpp"

namespace fabulanos {

// Opens an answer of FileScope::check for reading, without following links (see open_link_free)
// and without waiting: a FIFO without a writer or a device opens at once, for
// read_file_contents to refuse. On failure the descriptor is invalid and errno says why.
FileDescriptor open_for_reading(const std::filesystem::path& file);

// Reads an open regular file to its end, straight into the answer's buffer. Anything else (a
// FIFO, a device, a directory) is refused before a byte is read, so that no read can wait
// forever. Throws ServiceError "cannot read <path>: <the system's text>" (or "not a regular
// file"), naming `path` as the file that was opened.
std::string read_file_contents(const FileDescriptor& file, const std::filesystem::path& path);

}  // namespace fabulanos
