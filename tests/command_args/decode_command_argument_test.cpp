/*
 * Checks how one named argument of a command request is turned into a C++ value, and the exact
 * text of the error when that fails. The types below stand in for real payloads; their
 * RecordDescription and EnumNames specialisations tell the decoder which keys and names exist.
 * decode() wraps the decoder for one type and shown() turns each result into text, so one table
 * can compare values and errors of all types as strings. The separate tests at the end cover float
 * rounding, deep nesting, long error paths and large byte arrays.
 */
#include "command_args/decode_command_argument.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fabulanos {

// Small payload types of the shapes the host commands use.
struct Run {
  std::string text;
  // Both flags may be left out of a request and then read false: `{"text": "x"}` is shown as `run
  // 'x'`.
  bool bold = false;
  bool italic = false;
};

struct Label {
  std::string table_of_contents;
};

struct Tagged {
  // In the object form a missing key and an explicit null both leave an optional member empty. The
  // keyword list is different: its key may be missing, but null is refused with `expected a
  // sequence`.
  std::optional<std::string> author;
  std::optional<double> index;
  std::vector<std::string> keywords;
};

struct Blob {
  std::string name;
  // Bytes travel as a JSON array of numbers from 0 to 255. A Base64 text is refused because the
  // decoder expects a sequence.
  std::vector<std::uint8_t> bytes;
};

// The numbers 0, 1 and 2 show up in the expected texts, so a new value belongs at the end or the
// rows have to change.
enum class Typeface { serif, sans, mono };

template <>
struct RecordDescription<Run> {
  // The name appears in error texts such as `expected struct Run`, so renaming it changes the
  // expected messages.
  static constexpr std::string_view name = "Run";
  // The order of the fields is part of the format, because a record may also come as an array that
  // is read by position. `["x", true, false]` sets text, bold and italic in that order, and
  // `["x"]` leaves both defaulted fields as they are. An empty array fails since text is required,
  // and a fourth element is one too many.
  static constexpr auto fields = std::tuple{required_field("text", &Run::text), defaulted_field("bold", &Run::bold),
                                            defaulted_field("italic", &Run::italic)};
};

template <>
struct RecordDescription<Label> {
  static constexpr std::string_view name = "Label";
  // The JSON key and the C++ member may differ in spelling; requests and error texts use the JSON
  // key. With a single field the length error says `1 element` and not `elements`.
  static constexpr auto fields = std::tuple{required_field("tableOfContents", &Label::table_of_contents)};
};

template <>
struct RecordDescription<Tagged> {
  static constexpr std::string_view name = "Tagged";
  // An optional field may be missing from an object but not cut off an array. `["Ana"]` ends
  // before index and fails with `invalid length 1`, while `[null, 2]` is accepted, since null
  // fills author's place and only the defaulted keywords are left out.
  static constexpr auto fields =
      std::tuple{optional_field("author", &Tagged::author), optional_field("index", &Tagged::index),
                 defaulted_field("keywords", &Tagged::keywords)};
};

template <>
struct RecordDescription<Blob> {
  static constexpr std::string_view name = "Blob";
  // Keys of an object may come in any order and the last of a repeated key counts: with `"bytes":
  // [4], "bytes": [5, 6]` the record holds 5 and 6.
  static constexpr auto fields = std::tuple{required_field("name", &Blob::name), required_field("bytes", &Blob::bytes)};
};

template <>
struct EnumNames<Typeface> {
  // Names are compared with case, so `Serif` is unknown. The error lists the names in the order of
  // this array. A value may also come as an object with the name as its single key, as in
  // `{"mono": null}`; a value other than null is refused there.
  static constexpr std::array values = {std::pair{std::string_view("serif"), Typeface::serif},
                                        std::pair{std::string_view("sans"), Typeface::sans},
                                        std::pair{std::string_view("mono"), Typeface::mono}};
};

namespace {

// Decoded values written out plainly, so that one table holds every type.
std::string shown(const std::string& text) { return "'" + text + "'"; }
// Pass a std::string and not a literal to shown(): a literal would choose this overload, because a
// pointer converts to bool before it converts to a string.
std::string shown(bool value) { return value ? "true" : "false"; }
// std::to_string() writes six decimals, so 2.0 becomes `2.000000`. Rows therefore build the
// expected text with shown(2.0). Floats land here as well, by promotion to double.
std::string shown(double value) { return std::to_string(value); }
// This overload wins over the list template below for byte vectors, so a list of them is shown as
// `[bytes 1 2, bytes, bytes 3]`. An empty vector gives just `bytes`.
std::string shown(const std::vector<std::uint8_t>& bytes) {
  std::string text = "bytes";
  for (const auto byte : bytes) {
    text += " " + std::to_string(byte);
  }
  return text;
}
std::string shown(const Run& run) {
  return "run " + shown(run.text) + (run.bold ? " bold" : "") + (run.italic ? " italic" : "");
}
std::string shown(const Label& label) { return "label " + shown(label.table_of_contents); }
std::string shown(const Tagged& tagged) {
  std::string text = "tagged";
  // An empty optional is shown as `none` without quotes, which keeps it apart from the text
  // 'none'.
  text += " author=" + (tagged.author ? shown(*tagged.author) : "none");
  text += " index=" + (tagged.index ? shown(*tagged.index) : "none");
  for (const auto& keyword : tagged.keywords) {
    text += " " + shown(keyword);
  }
  return text;
}
std::string shown(const Blob& blob) { return "blob " + shown(blob.name) + " " + shown(blob.bytes); }
// The cast is needed because an enum class does not convert to a number by itself; sans is shown
// as `typeface 1`.
std::string shown(Typeface family) { return "typeface " + std::to_string(static_cast<int>(family)); }
// The overloads for texts, numbers and bytes must stay above this template. Those types bring in
// only namespace std for the lookup at instantiation, so an overload added further down would not
// be found for them.
template <typename T>
std::string shown(const std::vector<T>& list) {
  std::string text = "[";
  for (const auto& element : list) {
    // A length of 1 means that only the opening bracket is there, so the first element gets no
    // comma before it.
    text += (text.size() > 1 ? ", " : "") + shown(element);
  }
  return text + "]";
}
template <typename T>
std::string shown(const std::optional<T>& value) {
  return value ? shown(*value) : "none";
}

template <typename T>
std::function<std::string(const CommandArgs&)> decode(std::string key, std::string command = "export_epub") {
  // The key and the command are captured by value because the returned function is kept in the
  // table and runs long after this call has ended. The type T is fixed here, which lets rows of
  // different types share one function signature.
  return [key, command](const CommandArgs& args) { return shown(decode_command_argument<T>(args, key, command)); };
}

struct Row {
  // Printed with a failed comparison, since all rows run in a single test and the values alone
  // would not tell which one broke.
  const char* name;
  std::optional<std::string> request;  // none for a bytes payload
  std::function<std::string(const CommandArgs&)> run;
  std::string expected;  // the decoded value as shown(), or the rejection text
};

// A byte array long enough for the fast reader's sixteen-character windows, with `middle` placed
// among its elements.
std::string long_bytes(const std::string& middle) {
  std::string elements;
  for (int i = 0; i < 40; ++i) {
    // Each element takes three characters, so the 40 of them fill 120. After the 11 characters of
    // `{"value": [`, the middle element starts at byte 131 as `value[40]`, the position that the
    // expected errors name.
    elements += "17,";
  }
  return R"({"value": [)" + elements + middle + "," + elements + "255]}";
}

// Writes what shown() gives for the array above: 40 times 17, the middle value, 40 times 17 again
// and a closing 255, which makes 82 bytes. The middle is passed without its spaces, so `" 200 "`
// in the request is matched by `"200"` here.
std::string long_bytes_shown(const std::string& middle) {
  std::string shown_bytes = "bytes";
  for (int i = 0; i < 40; ++i) {
    shown_bytes += " 17";
  }
  shown_bytes += " " + middle;
  for (int i = 0; i < 40; ++i) {
    shown_bytes += " 17";
  }
  return shown_bytes + " 255";
}

// The constants from here on must stay above the rows, because objects at namespace scope in one
// file are initialised from top to bottom and the rows copy them.
const auto decode_bytes = decode<std::vector<std::uint8_t>>("value");

// Both prefixes name export_epub, the default command of decode(). A row that passes another
// command has to spell out its whole message.
const std::string title_invalid = "invalid args `title` for command `export_epub`: ";
const std::string value_invalid = "invalid args `value` for command `export_epub`: ";

// Positions in the messages count bytes from 0: in `{"value": [01]}` the bad number starts at byte
// 11. Broken JSON rejects the request whichever argument is asked for, so a lone surrogate inside
// `value` also fails `title`. A wrong type matters only for the value that is used: `{"title": 5,
// "title": "B"}` gives 'B', and a number under an unrelated key is passed over. An integer out of
// range is an invalid value, while a fraction is an invalid type, even `1.0`.
const Row rows[] = {
    // Argument level.
    {"required key missing", "{}", decode<std::string>("spec", "build_pdf"),
     "invalid args `spec` for command `build_pdf`: command build_pdf missing required key spec"},
    {"bytes payload", std::nullopt, decode<std::vector<Run>>("entries", "build_zip"),
     "invalid args `entries` for command `build_zip`: command build_zip expected a value for key entries but "
     "the IPC call used a bytes payload"},
    {"optional argument of a bytes payload", std::nullopt, decode<std::optional<std::string>>("stylesheet"),
     "invalid args `stylesheet` for command `export_epub`: command export_epub expected a value for key "
     "stylesheet but the IPC call used a bytes payload"},
    {"JSON that is no object", "[1, 2]", decode<std::string>("title"),
     title_invalid + "command export_epub missing required key title"},
    {"text that is no JSON", "{\"title\": ", decode<std::string>("title"),
     title_invalid + "The JSON document has an improper structure: missing or superfluous commas, braces, missing "
                     "keys, etc. at `title`, byte 10"},
    {"lone surrogate in a text", R"({"title": "x", "value": [{"text": "ok"}, {"text": "a\ud800b"}]})",
     decode<std::vector<Run>>("value"), value_invalid + "Problem while parsing a string at `value[1].text`, byte 50"},
    {"lone surrogate where another argument is decoded",
     R"({"title": "x", "value": [{"text": "ok"}, {"text": "a\ud800b"}]})", decode<std::string>("title"),
     title_invalid + "Problem while parsing a string at `value[1].text`, byte 50"},
    {"optional argument missing", "{}", decode<std::optional<std::string>>("stylesheet"), "none"},
    {"optional argument null", R"({"stylesheet": null})", decode<std::optional<std::string>>("stylesheet"), "none"},
    {"optional argument given", R"({"stylesheet": "p {}"})", decode<std::optional<std::string>>("stylesheet"),
     "'p {}'"},
    {"required argument null", R"({"title": null})", decode<std::string>("title"),
     title_invalid + "invalid type: null, expected a string"},
    {"argument given twice", R"({"title": "A", "title": "B"})", decode<std::string>("title"), "'B'"},
    {"earlier bad value of a repeated key", R"({"title": 5, "title": "B"})", decode<std::string>("title"), "'B'"},
    {"keys of other arguments are not looked at", R"({"title": "T", "chapters": 5, "other": {}})",
     decode<std::string>("title"), "'T'"},

    // Texts, booleans and numbers.
    {"integer for a text", R"({"title": 5})", decode<std::string>("title"),
     title_invalid + "invalid type: integer `5`, expected a string"},
    {"negative integer for a text", R"({"title": -12})", decode<std::string>("title"),
     title_invalid + "invalid type: integer `-12`, expected a string"},
    {"fraction for a text", R"({"title": 1.5})", decode<std::string>("title"),
     title_invalid + "invalid type: floating point `1.5`, expected a string"},
    {"whole number with a fraction for a text", R"({"title": 2.0})", decode<std::string>("title"),
     title_invalid + "invalid type: floating point `2.0`, expected a string"},
    {"exponent for a text", R"({"title": 1e21})", decode<std::string>("title"),
     title_invalid + "invalid type: floating point `1e21`, expected a string"},
    {"boolean for a text", R"({"title": true})", decode<std::string>("title"),
     title_invalid + "invalid type: boolean `true`, expected a string"},
    {"array for a text", R"({"title": ["a"]})", decode<std::string>("title"),
     title_invalid + "invalid type: sequence, expected a string"},
    {"object for a text", R"({"title": {}})", decode<std::string>("title"),
     title_invalid + "invalid type: map, expected a string"},
    {"empty text", R"({"title": ""})", decode<std::string>("title"), "''"},
    {"escaped text", R"({"title": "a\"b\u00e7"})", decode<std::string>("title"), "'a\"b\xC3\xA7'"},
    {"text for a boolean", R"({"value": "true"})", decode<bool>("value"),
     value_invalid + "invalid type: string \"true\", expected a boolean"},
    {"text with a line feed in a message", R"({"value": "a\nb"})", decode<bool>("value"),
     value_invalid + "invalid type: string \"a\\nb\", expected a boolean"},
    {"integer for a 64-bit float", R"({"value": 2})", decode<double>("value"), shown(2.0)},
    {"text for a 64-bit float", R"({"value": "2"})", decode<double>("value"),
     value_invalid + "invalid type: string \"2\", expected f64"},
    {"null for a 32-bit float", R"({"value": null})", decode<float>("value"),
     value_invalid + "invalid type: null, expected f32"},

    // Bytes.
    {"bytes", R"({"value": [137, 80, 78, 71]})", decode_bytes, "bytes 137 80 78 71"},
    {"bytes without spaces", R"({"value":[0,9,10,99,100,255]})", decode_bytes, "bytes 0 9 10 99 100 255"},
    {"bytes with white space everywhere", "{\"value\":[ 1 ,\n2\t,3 ]}", decode_bytes, "bytes 1 2 3"},
    {"empty bytes", R"({"value": []})", decode_bytes, "bytes"},
    {"byte 256", R"({"value": [1, 256]})", decode_bytes, value_invalid + "invalid value: integer `256`, expected u8"},
    {"byte 1000", R"({"value": [1000]})", decode_bytes, value_invalid + "invalid value: integer `1000`, expected u8"},
    {"byte -1", R"({"value": [-1]})", decode_bytes, value_invalid + "invalid value: integer `-1`, expected u8"},
    {"byte beyond 64 bits signed", R"({"value": [18446744073709551615]})", decode_bytes,
     value_invalid + "invalid value: integer `18446744073709551615`, expected u8"},
    {"byte 1.5", R"({"value": [1.5]})", decode_bytes,
     value_invalid + "invalid type: floating point `1.5`, expected u8"},
    {"byte 1.0", R"({"value": [1, 1.0]})", decode_bytes,
     value_invalid + "invalid type: floating point `1.0`, expected u8"},
    {"byte 1e0", R"({"value": [1e0]})", decode_bytes,
     value_invalid + "invalid type: floating point `1.0`, expected u8"},
    {"byte as text", R"({"value": [1, "2"]})", decode_bytes, value_invalid + "invalid type: string \"2\", expected u8"},
    {"bytes as one Base64 text", R"({"value": "iVBORw=="})", decode_bytes,
     value_invalid + "invalid type: string \"iVBORw==\", expected a sequence"},
    {"byte with a leading zero is no JSON", R"({"value": [01]})", decode_bytes,
     value_invalid + "Problem while parsing a number at `value[0]`, byte 11"},
    {"long bytes", long_bytes("9"), decode_bytes, long_bytes_shown("9")},
    {"long bytes with spaces inside", long_bytes(" 200 "), decode_bytes, long_bytes_shown("200")},
    {"long bytes with 256 inside", long_bytes("256"), decode_bytes,
     value_invalid + "invalid value: integer `256`, expected u8"},
    {"long bytes with four digits inside", long_bytes("1234"), decode_bytes,
     value_invalid + "invalid value: integer `1234`, expected u8"},
    {"long bytes with a fraction inside", long_bytes("2.5"), decode_bytes,
     value_invalid + "invalid type: floating point `2.5`, expected u8"},
    {"long bytes with a leading zero inside", long_bytes("07"), decode_bytes,
     value_invalid + "Problem while parsing a number at `value[40]`, byte 131"},
    {"long bytes with an empty element inside", long_bytes(""), decode_bytes,
     value_invalid + "The JSON document has an improper structure: missing or superfluous commas, braces, missing "
                     "keys, etc. at `value[40]`, byte 131"},
    {"text that looks like bytes stays a text", R"({"title": "[1,2,3]"})", decode<std::string>("title"), "'[1,2,3]'"},
    {"text ending in a backslash before bytes", R"({"title": "a\\", "value": [7]})", decode_bytes, "bytes 7"},
    {"bytes where a text is expected", R"({"title": [1, 2]})", decode<std::string>("title"),
     title_invalid + "invalid type: sequence, expected a string"},
    {"bytes where a list of texts is expected", R"({"value": [1, 2]})", decode<std::vector<std::string>>("value"),
     value_invalid + "invalid type: integer `1`, expected a string"},
    {"bytes where a list of floats is expected", R"({"value": [1, 2]})", decode<std::vector<double>>("value"),
     "[" + shown(1.0) + ", " + shown(2.0) + "]"},
    {"lists of bytes", R"({"value": [[1, 2], [], [3]]})", decode<std::vector<std::vector<std::uint8_t>>>("value"),
     "[bytes 1 2, bytes, bytes 3]"},
    {"bytes as an object key is no JSON", R"({"value": {[1, 2]: 3}})", decode_bytes,
     value_invalid + "The JSON document has an improper structure: missing or superfluous commas, braces, missing "
                     "keys, etc. at `value`, byte 11"},
    {"bytes after a comma in an object is no JSON", R"({"value": 1, [1, 2]: 3})", decode<double>("value"),
     value_invalid + "The JSON document has an improper structure: missing or superfluous commas, braces, missing "
                     "keys, etc. at byte 13"},
    {"records holding bytes in both forms",
     R"({"value": [["a", [1, 2]], {"bytes": [3], "name": "b"}, {"name": "c", "bytes": [4], "bytes": [5, 6]}]})",
     decode<std::vector<Blob>>("value"), "[blob 'a' bytes 1 2, blob 'b' bytes 3, blob 'c' bytes 5 6]"},

    // Records in object form.
    {"record with its required key only", R"({"value": {"text": "x"}})", decode<Run>("value"), "run 'x'"},
    {"record with every key", R"({"value": {"italic": true, "text": "x", "bold": true}})", decode<Run>("value"),
     "run 'x' bold italic"},
    {"record without a required key", R"({"value": {"bold": true}})", decode<Run>("value"),
     value_invalid + "missing field `text`"},
    {"record key matched by case", R"({"value": {"Text": "x"}})", decode<Run>("value"),
     value_invalid + "missing field `text`"},
    {"record with an unknown key", R"({"value": {"text": "x", "colour": [1, {"a": null}]}})", decode<Run>("value"),
     "run 'x'"},
    {"record with a key given twice", R"({"value": {"text": "x", "text": "y"}})", decode<Run>("value"), "run 'y'"},
    {"null for a defaulted field", R"({"value": {"text": "x", "bold": null}})", decode<Run>("value"),
     value_invalid + "invalid type: null, expected a boolean"},
    {"record of optional values, empty", R"({"value": {}})", decode<Tagged>("value"), "tagged author=none index=none"},
    {"record of optional values, null", R"({"value": {"author": null, "index": null}})", decode<Tagged>("value"),
     "tagged author=none index=none"},
    {"null for a defaulted list", R"({"value": {"keywords": null}})", decode<Tagged>("value"),
     value_invalid + "invalid type: null, expected a sequence"},
    {"record as a text", R"({"value": "x"})", decode<Run>("value"),
     value_invalid + "invalid type: string \"x\", expected struct Run"},
    {"record as null", R"({"value": null})", decode<Run>("value"),
     value_invalid + "invalid type: null, expected struct Run"},
    {"one-field record without its key", R"({"value": {}})", decode<Label>("value"),
     value_invalid + "missing field `tableOfContents`"},

    // Records in array form.
    {"record array of all fields", R"({"value": ["x", true, false]})", decode<Run>("value"), "run 'x' bold"},
    {"record array cut before defaults", R"({"value": ["x"]})", decode<Run>("value"), "run 'x'"},
    {"empty record array", R"({"value": []})", decode<Run>("value"),
     value_invalid + "invalid length 0, expected struct Run with 3 elements"},
    {"record array too long", R"({"value": ["x", true, false, 1]})", decode<Run>("value"),
     value_invalid + "invalid length 4, expected fewer elements in array"},
    {"one-field record array", R"({"value": ["Contents"]})", decode<Label>("value"), "label 'Contents'"},
    {"empty one-field record array", R"({"value": []})", decode<Label>("value"),
     value_invalid + "invalid length 0, expected struct Label with 1 element"},
    {"optional value cut off an array", R"({"value": ["Ana"]})", decode<Tagged>("value"),
     value_invalid + "invalid length 1, expected struct Tagged with 3 elements"},
    {"optional values null in an array", R"({"value": [null, 2]})", decode<Tagged>("value"),
     "tagged author=none index=" + shown(2.0)},
    {"list of records in mixed forms", R"({"value": [["a"], {"text": "b", "bold": true}]})",
     decode<std::vector<Run>>("value"), "[run 'a', run 'b' bold]"},
    {"list element of the wrong kind", R"({"value": [["a"], 5]})", decode<std::vector<Run>>("value"),
     value_invalid + "invalid type: integer `5`, expected struct Run"},
    {"list as an object", R"({"value": {"text": "a"}})", decode<std::vector<Run>>("value"),
     value_invalid + "invalid type: map, expected a sequence"},

    // Enumerations.
    {"enumeration by name", R"({"value": "sans"})", decode<Typeface>("value"), "typeface 1"},
    {"enumeration as an object", R"({"value": {"mono": null}})", decode<Typeface>("value"), "typeface 2"},
    {"enumeration name by case", R"({"value": "Serif"})", decode<Typeface>("value"),
     value_invalid + "unknown variant `Serif`, expected one of `serif`, `sans`, `mono`"},
    {"enumeration object with an unknown key", R"({"value": {"bold": null}})", decode<Typeface>("value"),
     value_invalid + "unknown variant `bold`, expected one of `serif`, `sans`, `mono`"},
    {"enumeration object with a value", R"({"value": {"serif": 1}})", decode<Typeface>("value"),
     value_invalid + "invalid type: integer `1`, expected unit"},
    {"enumeration object without keys", R"({"value": {}})", decode<Typeface>("value"),
     value_invalid + "invalid length 0, expected map with a single key"},
    {"enumeration object with two keys", R"({"value": {"serif": null, "sans": null}})", decode<Typeface>("value"),
     value_invalid + "invalid length 2, expected map with a single key"},
    {"enumeration as a number", R"({"value": 0})", decode<Typeface>("value"),
     value_invalid + "invalid type: integer `0`, expected a string or a map"},
};

TEST(DecodeCommandArgument, DecodesOrRejectsWithTheFrameworkText) {
  for (const Row& row : rows) {
    // Stays outside the try block: from_json() must accept broken JSON without throwing, and the
    // error appears only when an argument is decoded.
    const CommandArgs args = row.request ? CommandArgs::from_json(*row.request) : CommandArgs::from_bytes_payload();
    std::string outcome;
    try {
      outcome = row.run(args);
    } catch (const CommandArgsError& error) {
      // Only the decoder's own error type becomes an outcome; another exception would end the
      // test. The rows expecting a value fail here too if an error text comes back instead.
      outcome = error.what();
    }
    EXPECT_EQ(outcome, row.expected) << row.name;
  }
}

TEST(DecodeCommandArgument, FloatsRoundToTheNearestAndOverflowToInfinity) {
  // 1e39 is past the range of a float, whose greatest value is about 3.4e38, but it fits a double.
  // It therefore becomes infinity and is not refused, and the sign is kept.
  const CommandArgs args = CommandArgs::from_json(R"({"a": 148, "b": 0.1, "c": 1e39, "d": -1e39, "e": 3.4028235e38})");
  EXPECT_EQ(decode_command_argument<float>(args, "a", "build_pdf"), 148.0f);
  EXPECT_EQ(decode_command_argument<float>(args, "b", "build_pdf"), 0.1f);
  EXPECT_EQ(decode_command_argument<float>(args, "c", "build_pdf"), INFINITY);
  EXPECT_EQ(decode_command_argument<float>(args, "d", "build_pdf"), -INFINITY);
  // 3.4028235e38 is slightly above the greatest float but less than half a step away, so it rounds
  // down to it and not up to infinity.
  EXPECT_EQ(decode_command_argument<float>(args, "e", "build_pdf"), std::numeric_limits<float>::max());
}

// Nesting past the parser's depth is refused with a short text that says where, however deep the
// request goes and whether or not it is closed.
TEST(DecodeCommandArgument, RequestsNestedTooDeeplyAreRefusedBriefly) {
  const auto arrays = [](std::size_t levels, bool closed) {
    // The outer object is the first level, so only levels - 1 brackets follow, and levels must be
    // at least 1. Without closing, the text ends right after the last opening bracket.
    return R"({"value": )" + std::string(levels - 1, '[') + (closed ? std::string(levels - 1, ']') + "}" : "");
  };
  const auto objects = [](std::size_t levels) {
    std::string text;
    // Each level adds the five characters `{"a":`, so the brace of level n is at byte 5 * (n - 1).
    for (std::size_t level = 0; level < levels; ++level) text += R"({"a":)";
    return text + "1" + std::string(levels, '}');
  };
  const std::string too_deep = "The JSON document was too deep (too many nested objects and arrays)";
  const std::string unbalanced =
      "The JSON document has an improper structure: missing or superfluous commas, braces, missing keys, etc.";
  // The position is that of the bracket opening level 1025. For arrays, 10 characters come before
  // the first of them, which is level 2, so level 1025 is at byte 10 + 1023 = 1033. For objects it
  // is 5 * 1024 = 5120. Deeper requests stop at the same place, which is why 1025 and 30000 levels
  // give equal texts.
  const std::string where = ": nested deeper than 1024 levels at byte ";
  // At exactly 1024 levels the request is parsed, and the complaint is then about the type, not
  // the depth. When the brackets are never closed the text speaks of the structure instead, but
  // with the same position. The object requests have no key `value`, yet the nesting error comes
  // before any complaint about a missing key.
  const struct {
    const char* name;
    std::string request;
    std::string expected;
  } cases[] = {
      {"arrays at the limit", arrays(1024, true), value_invalid + "invalid type: sequence, expected a string"},
      {"arrays one past the limit", arrays(1025, true), value_invalid + too_deep + where + "1033"},
      {"arrays 30000 deep", arrays(30'000, true), value_invalid + too_deep + where + "1033"},
      {"arrays 30000 deep, never closed", arrays(30'000, false), value_invalid + unbalanced + where + "1033"},
      {"objects 30000 deep", objects(30'000), value_invalid + too_deep + where + "5120"},
  };
  for (const auto& row : cases) {
    const CommandArgs args = CommandArgs::from_json(row.request);
    std::string outcome;
    try {
      outcome = decode<std::string>("value")(args);
    } catch (const CommandArgsError& error) {
      outcome = error.what();
    }
    EXPECT_EQ(outcome, row.expected) << row.name;
  }
}

// A failure far down a path of long keys names the path's end only.
TEST(DecodeCommandArgument, LongPathsAreShortenedToTheirEnd) {
  const std::string key(1000, 'k');
  std::string request = "{";
  // A hundred keys of 1000 characters would make a path of over 100000 characters, while the 101
  // levels stay well within the nesting limit.
  for (int level = 0; level < 100; ++level) request += "\"" + key + "\": {";
  // The 101 braces close the outer object and the hundred nested ones, so the lone surrogate is
  // the only error in the request.
  request += R"("last": "a\ud800b")" + std::string(101, '}');
  const CommandArgs args = CommandArgs::from_json(request);
  std::string outcome;
  try {
    outcome = decode<std::string>("value")(args);
  } catch (const CommandArgsError& error) {
    outcome = error.what();
  }
  // What is left of the path is 95 characters of the last long key and the five of `.last`, 100 in
  // all, after the ellipsis. The byte is the offset of the opening quote of the bad text, found by
  // searching for the quote, the `a` and the backslash.
  EXPECT_EQ(outcome, value_invalid + "Problem while parsing a string at `…" + key.substr(key.size() - 95) +
                         ".last`, byte " + std::to_string(request.find("\"a\\")));
}

// The fast reader and the element-by-element path must agree on every array they both accept.
TEST(DecodeCommandArgument, LargeByteArraysDecodeExactly) {
  std::vector<std::uint8_t> expected(100'000);
  std::string request = R"({"value": [)";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // 7919 leaves 239 when divided by 256, and 239 is odd, so every 256 elements in a row hold
    // each byte value once. The list starts 0, 239, 222 and mixes numbers of one, two and three
    // digits.
    expected[i] = static_cast<std::uint8_t>((i * 7919) % 256);
    request += (i == 0 ? "" : ",") + std::to_string(expected[i]);
  }
  request += "]}";
  const CommandArgs args = CommandArgs::from_json(request);
  EXPECT_EQ(decode_command_argument<std::vector<std::uint8_t>>(args, "value", "export_epub"), expected);

  // One float at the very end sends the whole array down the element-by-element path.
  request.insert(request.size() - 2, ",2.5");
  // The text was inserted two characters before the end, ahead of the closing `]}`, so the array
  // now has 100001 elements, the last one being 2.5.
  const CommandArgs slow = CommandArgs::from_json(request);
  // The fraction stands after 100000 valid bytes, and the whole array must still be refused.
  EXPECT_THROW(decode_command_argument<std::vector<std::uint8_t>>(slow, "value", "export_epub"), CommandArgsError);
  const auto as_doubles = decode_command_argument<std::vector<double>>(slow, "value", "export_epub");
  ASSERT_EQ(as_doubles.size(), expected.size() + 1);
  // Index 99999 is the last of the original bytes, just before the added 2.5; reading it as a
  // double must give the same number, here 113.
  EXPECT_EQ(as_doubles[99'999], expected[99'999]);
}

}  // namespace
}  // namespace fabulanos
