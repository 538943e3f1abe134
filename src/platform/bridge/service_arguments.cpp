/*
 * Reads a request's JSON body once and hands out its members by key, checking their type. The
 * constructor leaves values_ as an object or throws, and the lookups rely on that. The typed
 * accessors go through find, where null and absent look alike, while value searches by itself and
 * lets null through.
 */
#include "platform/bridge/service_arguments.hpp"

#include "command_args/request_depth.hpp"
#include "platform/services/bounded_json.hpp"
#include "platform/services/service_error.hpp"

namespace fabulanos {

ServiceArguments::ServiceArguments(const BridgeRequest& request) : operation_(request.name) {
  // Such a call counts as one without arguments: optional keys then read as absent and required
  // ones fail by name, instead of the whole call failing to parse.
  if (request.body_is_bytes || request.body.empty()) {
    values_ = nlohmann::ordered_json::object();
    return;
  }
  auto parsed = parse_bounded_json(request.body);
  // Tested before the object check, because a text nested too deep also comes back as a discarded
  // value and would get the wrong message.
  if (parsed.too_deep) {
    throw ServiceError("invalid args for command `" + operation_ + "`: nested deeper than " +
                       std::to_string(max_request_depth) + " levels");
  }
  values_ = std::move(parsed.value);
  // Malformed text ends here too: the parser does not throw but yields a discarded value, which is
  // no object.
  if (!values_.is_object()) throw ServiceError("invalid args for command `" + operation_ + "`: expected a JSON object");
}

void ServiceArguments::fail(std::string_view key, std::string_view why) const {
  throw ServiceError("invalid args `" + std::string(key) + "` for command `" + operation_ + "`: " + std::string(why));
}

const nlohmann::ordered_json* ServiceArguments::find(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end() || found->is_null()) return nullptr;
  return &*found;
}

const nlohmann::ordered_json& ServiceArguments::value(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) {
    fail(key, "command " + operation_ + " missing required key " + std::string(key));
  }
  return *found;
}

std::optional<std::string> ServiceArguments::optional_text(std::string_view key) const {
  const auto* found = find(key);
  if (found == nullptr) return std::nullopt;
  if (!found->is_string()) fail(key, "expected a string");
  return found->get<std::string>();
}

std::string ServiceArguments::text(std::string_view key) const {
  auto found = optional_text(key);
  if (!found) fail(key, "command " + operation_ + " missing required key " + std::string(key));
  return std::move(*found);
}

bool ServiceArguments::flag(std::string_view key, bool fallback) const {
  const auto* found = find(key);
  if (found == nullptr) return fallback;
  if (!found->is_boolean()) fail(key, "expected a boolean");
  return found->get<bool>();
}

long long ServiceArguments::integer(std::string_view key) const {
  const auto* found = find(key);
  if (found == nullptr) fail(key, "command " + operation_ + " missing required key " + std::string(key));
  // Goes by how the number was parsed: 3 passes, 3.0 is a float and is refused.
  if (!found->is_number_integer()) fail(key, "expected an integer");
  return found->get<long long>();
}

}  // namespace fabulanos
