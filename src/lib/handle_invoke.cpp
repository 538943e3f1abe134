#include "lib/handle_invoke.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "lib/can_self_update.hpp"
#include "lib/pending_file.hpp"

namespace fabulanos {
namespace {

BridgeAnswer not_available_yet(std::string_view command) {
  return BridgeAnswer::rejection(std::string(command) + " is not available yet");
}

BridgeAnswer build_zip(const BridgeRequest&, ProgramState&) { return not_available_yet("build_zip"); }

BridgeAnswer build_pdf(const BridgeRequest&, ProgramState&) { return not_available_yet("build_pdf"); }

BridgeAnswer export_epub(const BridgeRequest&, ProgramState&) { return not_available_yet("export_epub"); }

BridgeAnswer take_pending_file(const BridgeRequest&, ProgramState& state) {
  const auto path = state.pending_file.take();
  if (!path) return BridgeAnswer::null();
  // An argument that is not valid UTF-8 reaches the page with U+FFFD in place of its bad bytes.
  return BridgeAnswer::json(nlohmann::json(*path).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

BridgeAnswer can_self_update_answer(const BridgeRequest&, ProgramState& state) {
  return BridgeAnswer::json(can_self_update(state.has_updater_entry, running_executable_path()) ? "true" : "false");
}

struct ProgramCommand {
  std::string_view name;
  BridgeAnswer (*run)(const BridgeRequest&, ProgramState&);
};

constexpr std::array<ProgramCommand, 5> program_commands{{
    {"build_zip", build_zip},
    {"build_pdf", build_pdf},
    {"export_epub", export_epub},
    {"can_self_update", can_self_update_answer},
    {"take_pending_file", take_pending_file},
}};

}  // namespace

std::optional<BridgeAnswer> handle_invoke(const BridgeRequest& call, ProgramState& state) {
  for (const auto& command : program_commands) {
    if (command.name == call.name) return command.run(call, state);
  }
  return std::nullopt;
}

}  // namespace fabulanos
