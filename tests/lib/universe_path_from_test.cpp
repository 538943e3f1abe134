/*
 * Checks how the document is picked from a launch's arguments: the program name is skipped, and
 * the first remaining argument with a fitting name wins. The choice rests on the text alone, so no
 * files are needed.
 */
#include "lib/universe_path_from.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace fabulanos {
namespace {

struct ArgumentsCase {
  const char* name;
  std::vector<std::string> arguments;  // after the program name
  std::optional<std::string> expected;
};

// A name fits when it ends in .fabulano or .fabulano.json, in lower case, and does not begin with
// a dash; the ending alone is enough. Options are not parsed: in `--abrir mundo.fabulano` the
// value is found simply as the next argument. Bytes are compared without decoding, so a name that
// is not UTF-8 comes back unchanged.
const ArgumentsCase argument_cases[] = {
    {"none", {}, std::nullopt},
    {"relative name, no such file", {"mundo.fabulano"}, "mundo.fabulano"},
    {"option passed over", {"-v", "mundo.fabulano"}, "mundo.fabulano"},
    {"option value tested like any argument", {"--abrir", "mundo.fabulano"}, "mundo.fabulano"},
    {"first document wins", {"a.fabulano", "b.fabulano"}, "a.fabulano"},
    {"plain json is never a document", {"notas.json", "mundo.fabulano.json"}, "mundo.fabulano.json"},
    {"upper-case name", {"MUNDO.FABULANO"}, std::nullopt},
    {"mixed-case extension", {"mundo.Fabulano"}, std::nullopt},
    {"leading dash", {"-mundo.fabulano"}, std::nullopt},
    {"exactly nine bytes", {".fabulano"}, ".fabulano"},
    {"exactly fourteen bytes", {".fabulano.json"}, ".fabulano.json"},
    {"trailing space", {"mundo.fabulano "}, std::nullopt},
    {"empty argument passed over", {"", "x.fabulano"}, "x.fabulano"},
    {"absolute path with accents", {"/home/ana/Mundos/Ébano.fabulano"}, "/home/ana/Mundos/Ébano.fabulano"},
    {"bytes that are not UTF-8", {"caf\xe9.fabulano"}, "caf\xe9.fabulano"},
};

TEST(UniversePathFrom, FindsTheFirstDocumentArgument) {
  for (const auto& row : argument_cases) {
    // The first element is taken as the program name, so each row's arguments have to follow one.
    std::vector<std::string> launch{"fabulanos"};
    launch.insert(launch.end(), row.arguments.begin(), row.arguments.end());
    EXPECT_EQ(universe_path_from(launch), row.expected) << row.name;
  }
}

TEST(UniversePathFrom, NeverTestsTheProgramName) {
  EXPECT_EQ(universe_path_from(std::vector<std::string>{"mundo.fabulano"}), std::nullopt);
  EXPECT_EQ(universe_path_from(std::vector<std::string>{}), std::nullopt);
}

TEST(UniversePathFrom, TakesAnySequenceOfTexts) {
  // An array of C strings must work without first being copied into a vector of strings.
  const char* const raw_arguments[] = {"fabulanos", "-v", "mundo.fabulano"};
  EXPECT_EQ(universe_path_from(raw_arguments), "mundo.fabulano");
}

}  // namespace
}  // namespace fabulanos
