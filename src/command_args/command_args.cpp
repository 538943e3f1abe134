/*
 * Parses a request once and answers argument lookups from the result. from_json lifts the byte
 * arrays out, lets simdjson parse the shortened text, and has NodeBuilder flatten the document
 * into one vector of nodes; value_of then searches the root object's members there. The nodes
 * borrow string text from the parser and bytes from the lifted arrays, so Parsed keeps the three
 * together. A parse failure is stored as a message and thrown when an argument is asked for.
 */
#include "command_args/command_args.hpp"

#include <simdjson.h>

#include <string>
#include <vector>

#include "command_args/byte_array_lifter.hpp"
#include "command_args/decode_error.hpp"
#include "command_args/parse_failure_location.hpp"

namespace fabulanos {

using detail::JsonNode;
using detail::JsonNodeKind;

struct CommandArgs::Parsed {
  bool bytes_payload = false;
  std::string parse_error;  // empty when the text parsed
  LiftedRequest lifted;
  simdjson::dom::parser parser;  // owns the strings the nodes point into
  std::vector<JsonNode> nodes;   // the request's root value first
};

namespace {

// The parser refuses what is nested deeper, and the locator stops there too.
static_assert(max_request_depth == simdjson::DEFAULT_MAX_DEPTH);

// Turns the parser's document into nodes, putting the lifted arrays back where their stand-ins
// are. Strings are counted in document order, keys included, as the lifter counted them.
class NodeBuilder {
 public:
  NodeBuilder(const LiftedRequest& lifted, std::vector<JsonNode>& nodes) : lifted_(lifted), nodes_(nodes) {}

  // Appends the element's node, then its subtree by recursion, which gives the depth-first layout.
  // The node is reached through its index, since adding children can reallocate nodes_ and leave a
  // reference dangling.
  void add(simdjson::dom::element element) {
    const std::size_t index = nodes_.size();
    nodes_.emplace_back();
    switch (element.type()) {
      case simdjson::dom::element_type::ARRAY: {
        nodes_[index].kind = JsonNodeKind::array;
        std::uint32_t count = 0;
        const simdjson::dom::array array = element.get_array().value_unsafe();
        for (const simdjson::dom::element child : array) {
          add(child);
          ++count;
        }
        nodes_[index].count = count;
        break;
      }
      case simdjson::dom::element_type::OBJECT: {
        nodes_[index].kind = JsonNodeKind::object;
        std::uint32_t count = 0;
        const simdjson::dom::object object = element.get_object().value_unsafe();
        for (const simdjson::dom::key_value_pair member : object) {
          ++strings_;
          // This reference holds until add runs, so the key is filled in first.
          JsonNode& key = nodes_.emplace_back();
          key.kind = JsonNodeKind::string;
          key.text = member.key;
          add(member.value);
          ++count;
        }
        nodes_[index].count = count;
        break;
      }
      case simdjson::dom::element_type::STRING:
        if (next_lifted_ < lifted_.string_positions.size() && lifted_.string_positions[next_lifted_] == strings_) {
          const LiftedBytes& bytes = lifted_.arrays[next_lifted_++];
          nodes_[index].kind = JsonNodeKind::lifted_bytes;
          nodes_[index].bytes = bytes.data.get();
          nodes_[index].count = static_cast<std::uint32_t>(bytes.size);
        } else {
          nodes_[index].kind = JsonNodeKind::string;
          nodes_[index].text = element.get_string().value_unsafe();
        }
        ++strings_;
        break;
      case simdjson::dom::element_type::INT64:
        nodes_[index].kind = JsonNodeKind::signed_integer;
        nodes_[index].signed_integer = element.get_int64().value_unsafe();
        break;
      case simdjson::dom::element_type::UINT64:
        nodes_[index].kind = JsonNodeKind::unsigned_integer;
        nodes_[index].unsigned_integer = element.get_uint64().value_unsafe();
        break;
      case simdjson::dom::element_type::DOUBLE:
        nodes_[index].kind = JsonNodeKind::floating;
        nodes_[index].floating = element.get_double().value_unsafe();
        break;
      case simdjson::dom::element_type::BOOL:
        nodes_[index].kind = JsonNodeKind::boolean;
        nodes_[index].boolean = element.get_bool().value_unsafe();
        break;
      case simdjson::dom::element_type::NULL_VALUE:
        nodes_[index].kind = JsonNodeKind::null;
        break;
    }
    // In [1,[2,3]] the outer array is node 0 and the inner one node 2; their extents are 5 and 3,
    // so index plus extent is the first node after the subtree.
    nodes_[index].extent = static_cast<std::uint32_t>(nodes_.size() - index);
  }

 private:
  const LiftedRequest& lifted_;
  std::vector<JsonNode>& nodes_;
  std::size_t strings_ = 0;
  std::size_t next_lifted_ = 0;
};

}  // namespace

CommandArgs::CommandArgs(std::unique_ptr<Parsed> parsed) : parsed_(std::move(parsed)) {}
// The Parsed stays at its heap address, so views taken before the move remain good under the new
// owner.
CommandArgs::CommandArgs(CommandArgs&&) noexcept = default;
CommandArgs& CommandArgs::operator=(CommandArgs&&) noexcept = default;
CommandArgs::~CommandArgs() = default;

CommandArgs CommandArgs::from_json(std::string_view request_text) {
  auto parsed = std::make_unique<Parsed>();
  parsed->lifted = lift_byte_arrays(request_text, simdjson::SIMDJSON_PADDING);
  std::string& text = parsed->lifted.text;
  const std::size_t length = text.size();
  text.append(simdjson::SIMDJSON_PADDING, ' ');  // within the room the lifter reserved
  simdjson::dom::element root;
  // The false tells simdjson not to copy the text, so the padding has to be in place already.
  if (const auto error = parsed->parser.parse(text.data(), length, false).get(root)) {
    parsed->parse_error = simdjson::error_message(error);
    // The parser does not say where; a request of many texts needs it to be mended.
    if (const auto location = locate_parse_failure(request_text)) {
      // The offset counts in request_text, not in the shortened text that was parsed.
      parsed->parse_error += describe_parse_failure_location(*location);
    }
    return CommandArgs(std::move(parsed));
  }
  NodeBuilder(parsed->lifted, parsed->nodes).add(root);
  return CommandArgs(std::move(parsed));
}

CommandArgs CommandArgs::from_bytes_payload() {
  auto parsed = std::make_unique<Parsed>();
  parsed->bytes_payload = true;
  return CommandArgs(std::move(parsed));
}

std::optional<JsonValue> CommandArgs::value_of(std::string_view key, std::string_view command) const {
  if (parsed_->bytes_payload) {
    throw DecodeError("command " + std::string(command) + " expected a value for key " + std::string(key) +
                      " but the IPC call used a bytes payload");
  }
  if (!parsed_->parse_error.empty()) {
    throw DecodeError(parsed_->parse_error);
  }
  // A failed parse leaves nodes empty, so the check above must come first: a null data() would
  // read as a byte element, and the key would seem to be missing.
  const JsonValue root(parsed_->nodes.data());
  if (root.kind() != JsonKind::object) {
    return std::nullopt;
  }
  std::optional<JsonValue> found;
  for (const JsonMember member : root.members()) {
    if (member.key == key) {
      // The scan runs on after a match, so {"a":1,"a":2} gives 2.
      found = member.value;
    }
  }
  return found;
}

}  // namespace fabulanos
