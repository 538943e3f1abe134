// A build_zip request: its entries decoded, then archived.
#include <cstdint>
#include <exception>

#include "request_text.hpp"
#include "zip_export.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fabulanos;
  try {
    build_zip(decode_build_zip_arguments(CommandArgs::from_json(request_text(data, size))));
  } catch (const std::exception&) {
  }
  return 0;
}
