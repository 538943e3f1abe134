#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fabulanos {

// The bytes as a JSON array of decimal numbers, in order: {37, 80, 68} becomes "[37,80,68]",
// no bytes "[]". Built in one pass; books of many megabytes go through here.
std::string byte_array_json(std::span<const std::uint8_t> bytes);

}  // namespace fabulanos
