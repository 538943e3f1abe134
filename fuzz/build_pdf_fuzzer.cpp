// A build_pdf request: its `spec` decoded, then typeset.
#include <cstdint>
#include <exception>

#include "command_args/decode_command_argument.hpp"
#include "pdf_export/pdf_build.hpp"
#include "pdf_export/pdf_spec_decoder.hpp"
#include "request_text.hpp"

// Refusing a malformed request with a std::exception is an expected outcome and is swallowed. A
// crash or any other exception type still stops the fuzzer, which makes it a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fabulanos;
  try {
    const auto spec =
        decode_command_argument<PdfSpec>(CommandArgs::from_json(request_text(data, size)), "spec", "build_pdf");
    build(spec);
  } catch (const std::exception&) {
  }
  return 0;
}
