/*
 * Looks a page's call up in a fixed table and runs the function found there. The three builder
 * commands share one path: arguments_of turns the request body into CommandArgs, a decoder makes
 * typed input of them, the builder returns bytes or a failure, and built_answer turns either into
 * the answer. The other two commands take no arguments and read ProgramState instead. This code
 * keeps no mutable state of its own, so calls running at once meet only in what ProgramState
 * refers to.
 */
#include "lib/handle_invoke.hpp"

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include <variant>
#include <vector>

#include "command_args/command_args.hpp"
#include "command_args/decode_command_argument.hpp"
#include "epub_export/epub_export.hpp"
#include "epub_export/epub_request_decoding.hpp"
#include "lib/byte_array_json.hpp"
#include "lib/can_self_update.hpp"
#include "lib/pending_file.hpp"
#include "pdf_export/pdf_build.hpp"
#include "pdf_export/pdf_spec_decoder.hpp"
#include "zip_export.hpp"

namespace fabulanos {
namespace {

// The request text is let go once decoded: a book's request can be tens of megabytes.
CommandArgs arguments_of(BridgeRequest& call) {
  if (call.body_is_bytes) return CommandArgs::from_bytes_payload();
  CommandArgs arguments = CommandArgs::from_json(call.body);
  // Swapping with a temporary frees the buffer at the end of this statement; clear() could keep
  // its capacity allocated.
  std::string().swap(call.body);
  return arguments;
}

std::string failure_text(std::string text) { return text; }
// One overload for each failure type lets built_answer stay a single template; a builder with a
// new failure type needs an overload here.
std::string failure_text(PdfBuildError error) { return std::move(error.message); }

// A builder's bytes go back as a JSON array of numbers, or raw when the page asked for them so; its
// failure text as the rejection, unchanged.
template <typename Failure>
BridgeAnswer built_answer(const BridgeRequest& call, std::variant<std::vector<std::uint8_t>, Failure> built) {
  // Alternative 0 holds the bytes and alternative 1 the failure. The index is tested, so a builder
  // must return its variant in that order.
  if (built.index() == 1) return BridgeAnswer::rejection(failure_text(std::get<1>(std::move(built))));
  auto bytes = std::get<0>(std::move(built));
  if (call.accepts_raw_bytes) return BridgeAnswer::bytes(std::string(bytes.begin(), bytes.end()));
  return BridgeAnswer::streamed_json(std::make_shared<ByteArrayJson>(std::move(bytes)));
}

BridgeAnswer build_zip_command(BridgeRequest& call, ProgramState&) {
  // Decoding empties only the body of the call, so built_answer can still read accepts_raw_bytes
  // from it afterwards.
  return built_answer(call, build_zip(decode_build_zip_arguments(arguments_of(call))));
}

BridgeAnswer build_pdf_command(BridgeRequest& call, ProgramState&) {
  return built_answer(call, build(decode_command_argument<PdfSpec>(arguments_of(call), "spec", "build_pdf")));
}

BridgeAnswer export_epub_command(BridgeRequest& call, ProgramState&) {
  auto decoded = decode_export_epub_arguments(arguments_of(call));
  return built_answer(
      call, export_epub(decoded.title, std::move(decoded.chapters), std::move(decoded.metadata),
                        std::move(decoded.cover_png), std::move(decoded.labels), std::move(decoded.stylesheet),
                        std::move(decoded.resources), decoded.contents_page));
}

BridgeAnswer take_pending_file(BridgeRequest&, ProgramState& state) {
  // The take empties the slot, so a page that asks a second time gets null even if it lost the
  // first answer.
  const auto path = state.pending_file.take();
  if (!path) return BridgeAnswer::null();
  // An argument that is not valid UTF-8 reaches the page with U+FFFD in place of its bad bytes.
  return BridgeAnswer::json(nlohmann::json(*path).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

BridgeAnswer can_self_update_answer(BridgeRequest&, ProgramState& state) {
  return BridgeAnswer::json(can_self_update(state.has_updater_entry, running_executable_path()) ? "true" : "false");
}

struct ProgramCommand {
  std::string_view name;
  BridgeAnswer (*run)(BridgeRequest&, ProgramState&);
};

// The size must match the rows. A larger one would leave entries with an empty name and a null
// function, which a call with an empty name would then select and run.
constexpr std::array<ProgramCommand, 5> program_commands{{
    {"build_zip", build_zip_command},
    {"build_pdf", build_pdf_command},
    {"export_epub", export_epub_command},
    {"can_self_update", can_self_update_answer},
    {"take_pending_file", take_pending_file},
}};

}  // namespace

std::optional<BridgeAnswer> handle_invoke(BridgeRequest& call, ProgramState& state) {
  for (const auto& command : program_commands) {
    if (command.name == call.name) return command.run(call, state);
  }
  return std::nullopt;
}

}  // namespace fabulanos
