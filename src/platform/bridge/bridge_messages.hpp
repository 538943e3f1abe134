#pragma once

#include <optional>
#include <string>
#include <utility>

namespace fabulanos {

// One call of the page as the bridge received it: a program command ("take_pending_file") or a
// host-service operation ("fileService.readText").
struct BridgeRequest {
  std::string name;
  // JSON arguments (one object), or the raw bytes of a file write.
  std::string body;
  bool body_is_bytes = false;
  // The target of a file write, carried in a request header, already percent-decoded.
  std::optional<std::string> target_path;
};

// What the page receives: a JSON value, a text, raw bytes, or a rejection whose text the page's
// call rejects with.
struct BridgeAnswer {
  enum class Kind { json, text, bytes, rejection };

  Kind kind = Kind::json;
  std::string body;

  static BridgeAnswer json(std::string value) { return {Kind::json, std::move(value)}; }
  static BridgeAnswer text(std::string value) { return {Kind::text, std::move(value)}; }
  static BridgeAnswer bytes(std::string value) { return {Kind::bytes, std::move(value)}; }
  static BridgeAnswer rejection(std::string message) { return {Kind::rejection, std::move(message)}; }
  static BridgeAnswer null() { return json("null"); }
};

}  // namespace fabulanos
