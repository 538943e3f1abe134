#pragma once

#include <string>
#include <string_view>

namespace fabulanos {

// The CSP source that admits a script by its content: 'sha256-<base64 of its SHA-256 hash>'.
std::string script_hash_source(std::string_view script);

}  // namespace fabulanos
