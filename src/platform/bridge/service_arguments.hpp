#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/bridge/bridge_messages.hpp"

namespace fabulanos {

// The JSON argument object of one host-service call, read once. Every accessor throws
// ServiceError with "invalid args `<key>` for command `<operation>`: <why>" when the key is
// missing or holds the wrong kind of value; a JSON null counts as missing.
class ServiceArguments {
 public:
  explicit ServiceArguments(const BridgeRequest& request);

  std::string text(std::string_view key) const;
  std::optional<std::string> optional_text(std::string_view key) const;
  bool flag(std::string_view key, bool fallback) const;
  long long integer(std::string_view key) const;
  // Any JSON value, null included; missing only when the key is absent.
  const nlohmann::ordered_json& value(std::string_view key) const;
  // The value under `key`, or nothing when it is missing or null.
  const nlohmann::ordered_json* find(std::string_view key) const;

  [[noreturn]] void fail(std::string_view key, std::string_view why) const;

 private:
  std::string operation_;
  nlohmann::ordered_json values_;
};

}  // namespace fabulanos
