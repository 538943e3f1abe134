#pragma once

#include <cstddef>
#include <memory>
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
  // The page asked for bytes raw (Accept: application/octet-stream) where they would otherwise
  // be answered as a JSON array of numbers.
  bool accepts_raw_bytes = false;
  // For a file write, or the read of a document: the id under which the host keeps its bytes, for the next write
  // to edit.
  std::optional<std::string> keep_as;
  // For a write over a document: the id of the read or write of it that the page's document goes on from.
  std::optional<std::string> seen_as;
};

// An answer's body written piece by piece while the page reads it, for answers many times larger
// than what they are made from. Read from one thread at a time, start to end.
class StreamedBody {
 public:
  virtual ~StreamedBody() = default;
  // The whole body's length in bytes.
  virtual std::size_t size() const = 0;
  // Writes the next bytes into `out`, at most `capacity`; 0 only once the body has been written.
  virtual std::size_t write_next(char* out, std::size_t capacity) = 0;
};

// What the page receives: a JSON value, a text, raw bytes, or a rejection whose text the page's
// call rejects with.
struct BridgeAnswer {
  enum class Kind { json, text, bytes, rejection };

  Kind kind = Kind::json;
  std::string body;
  // When set, the body is this instead of `body`.
  std::shared_ptr<StreamedBody> streamed;
  // When set, the body is these bytes instead of `body`, held by others too (a file's, kept for its next write).
  std::shared_ptr<const std::string> shared;

  static BridgeAnswer json(std::string value) { return {Kind::json, std::move(value), nullptr, nullptr}; }
  static BridgeAnswer streamed_json(std::shared_ptr<StreamedBody> value) {
    return {Kind::json, {}, std::move(value), nullptr};
  }
  static BridgeAnswer text(std::string value) { return {Kind::text, std::move(value), nullptr, nullptr}; }
  static BridgeAnswer shared_text(std::shared_ptr<const std::string> value) {
    return {Kind::text, {}, nullptr, std::move(value)};
  }
  static BridgeAnswer bytes(std::string value) { return {Kind::bytes, std::move(value), nullptr, nullptr}; }
  static BridgeAnswer rejection(std::string message) { return {Kind::rejection, std::move(message), nullptr, nullptr}; }
  static BridgeAnswer null() { return json("null"); }
};

}  // namespace fabulanos
