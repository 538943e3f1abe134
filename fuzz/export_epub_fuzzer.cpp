// An export_epub request: its arguments decoded, then packaged.
#include <cstdint>
#include <exception>

#include "epub_export/epub_export.hpp"
#include "epub_export/epub_request_decoding.hpp"
#include "request_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fabulanos;
  try {
    auto decoded = decode_export_epub_arguments(CommandArgs::from_json(request_text(data, size)));
    // The decoded parts are moved because nothing reads them afterwards. The returned value is
    // ignored, so an export that reports failure through it counts as a normal outcome, just like
    // a std::exception from decoding.
    export_epub(decoded.title, std::move(decoded.chapters), std::move(decoded.metadata), std::move(decoded.cover_png),
                std::move(decoded.labels), std::move(decoded.stylesheet), std::move(decoded.resources),
                decoded.contents_page);
  } catch (const std::exception&) {
  }
  return 0;
}
