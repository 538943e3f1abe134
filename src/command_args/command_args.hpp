#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "command_args/json_value.hpp"

namespace fabulanos {

// The arguments of one host-command call, read as a whole before any of them is decoded: the
// JSON argument object of the request, or the mark that the call carried raw bytes instead.
// Decode arguments from it with decode_command_argument (decode_command_argument.hpp).
class CommandArgs {
 public:
  // Parses the request's JSON text. Never throws for the text's sake: a text that is no JSON, or
  // no JSON object, fails each argument as it is decoded.
  static CommandArgs from_json(std::string_view request_text);
  // A call whose payload was raw bytes.
  static CommandArgs from_bytes_payload();

  CommandArgs(CommandArgs&&) noexcept;
  CommandArgs& operator=(CommandArgs&&) noexcept;
  ~CommandArgs();

  // The value under `key` (the later one when the key is given twice), or none when the key is
  // missing or the request is no JSON object. Throws DecodeError for a bytes payload and for a
  // text that is no JSON; `command` names the command in that message.
  std::optional<JsonValue> value_of(std::string_view key, std::string_view command) const;

 private:
  struct Parsed;
  explicit CommandArgs(std::unique_ptr<Parsed> parsed);
  std::unique_ptr<Parsed> parsed_;
};

}  // namespace fabulanos
