#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fabulanos {

// The fuzzer's bytes as the request text a page would send.
inline std::string_view request_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fabulanos
