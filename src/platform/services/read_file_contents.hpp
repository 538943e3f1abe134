#pragma once

#include <filesystem>
#include <string>

#include "access/file_descriptor.hpp"

namespace fabulanos {

// Reads an open file to its end, straight into the answer's buffer. Throws ServiceError
// "cannot read <path>: <the system's text>", naming `path` as the file that was opened.
std::string read_file_contents(const FileDescriptor& file, const std::filesystem::path& path);

}  // namespace fabulanos
