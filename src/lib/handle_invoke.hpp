#pragma once

#include <optional>

#include "platform/bridge/bridge_messages.hpp"

namespace fabulanos {

class PendingFile;

// What the program's own commands read besides their arguments.
struct ProgramState {
  PendingFile& pending_file;
  bool has_updater_entry = false;
};

// The program's five commands: build_zip, build_pdf, export_epub, take_pending_file and
// can_self_update, selected by exact name. Answers the call, or nothing when the name is none of
// them (the bridge then rejects it as not found). Arguments are decoded in their fixed order;
// the first that fails throws CommandArgsError and nothing after it runs. A builder's failure is
// answered as a rejection with its text unchanged.
//
// A builder's request text is released once its arguments are decoded. Its bytes are answered raw
// when the call accepts raw bytes, else as a JSON array of numbers.
//
// Threads: any thread, several calls at once (the bridge runs them on its workers); the pending
// file is taken under its lock. Each command runs to its end before the answer.
std::optional<BridgeAnswer> handle_invoke(BridgeRequest& call, ProgramState& state);

}  // namespace fabulanos
