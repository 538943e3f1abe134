#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fabulanos {

// Decodes one complete brotli stream. Throws AssetError when it is corrupt or truncated.
std::string decompress_brotli(std::span<const std::uint8_t> compressed);

}  // namespace fabulanos
