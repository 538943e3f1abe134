/*
 * Builds the texts for a rejected argument.
 */
#include "command_args/decode_command_argument.hpp"

namespace fabulanos {

CommandArgsError::CommandArgsError(std::string_view key, std::string_view command, std::string_view detail)
    : std::runtime_error("invalid args `" + std::string(key) + "` for command `" + std::string(command) +
                         "`: " + std::string(detail)) {}

namespace detail {

// Thrown as a DecodeError inside decode_command_argument, whose catch wraps it, so the final text
// names key and command twice.
void throw_missing_required_key(std::string_view key, std::string_view command) {
  throw DecodeError("command " + std::string(command) + " missing required key " + std::string(key));
}

}  // namespace detail

}  // namespace fabulanos
