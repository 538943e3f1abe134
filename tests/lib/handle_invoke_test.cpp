/*
 * Drives start-up and the commands the page can call. setup_app puts the command line's document
 * into a PendingFile and its grant into a FileScope; handle_invoke then answers commands from a
 * ProgramState built on that pending file. answer_of folds results, rejections and unknown
 * commands into one string, so the tests compare plain text. The builder commands are checked for
 * the order in which arguments are decoded, for failures and for both forms in which bytes are
 * answered.
 */
#include "lib/handle_invoke.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "access/access_error.hpp"
#include "access/file_scope.hpp"
#include "lib/pending_file.hpp"
#include "lib/setup_app.hpp"

namespace fabulanos {
namespace {

std::string text_of(StreamedBody& body) {
  std::string text(body.size(), '\0');
  // One call is given room for the whole body; cutting the text to the returned count makes a
  // short write show up as a shorter text.
  text.resize(body.write_next(text.data(), text.size()));
  return text;
}

// As the page sees it: the bridge turns a thrown decoding failure into the rejection.
std::string answer_of(const char* command, ProgramState& state, std::string body = "{}", bool body_is_bytes = false) {
  try {
    // The fifth field is false here, so a builder's bytes come back as a JSON array of numbers;
    // the test for raw bytes sets it to true.
    BridgeRequest call{command, std::move(body), body_is_bytes, std::nullopt, false, std::nullopt};
    const auto answer = handle_invoke(call, state);
    // An empty answer means that no command has this name, which is kept apart from a command that
    // was found and rejected the call.
    if (!answer) return "<not handled>";
    if (answer->kind == BridgeAnswer::Kind::rejection) return "rejected: " + answer->body;
    return answer->streamed ? text_of(*answer->streamed) : answer->body;
  } catch (const std::exception& error) {
    // The prefix matches the one for a returned rejection, so a row does not tell which of the two
    // ways a failure took.
    return std::string("rejected: ") + error.what();
  }
}

// Owns what setup_app fills in and records its two callbacks. They capture `this`, so the object
// has to stay where it is while they can still be called.
struct StartUp {
  FileScope scope{{}, {}};
  PendingFile pending;
  int update_registrations = 0;
  std::vector<std::string> read_ahead;

  void run(const std::vector<std::string>& arguments, bool has_updater_entry = false) {
    setup_app(arguments, SetupTargets{has_updater_entry, [this] { ++update_registrations; }, scope, pending,
                                      [this](const std::string& path) { read_ahead.push_back(path); }});
  }
};

TEST(TakePendingFile, AnswersTheCommandLineDocumentOnceThenNull) {
  StartUp setup;
  setup.run({"fabulanos", "-v", "mundo.fabulano", "outro.fabulano"});
  ProgramState state{setup.pending, false};
  // Made absolute: the page keeps the path it is handed.
  EXPECT_EQ(answer_of("take_pending_file", state),
            nlohmann::json((std::filesystem::current_path() / "mundo.fabulano").string()).dump());
  // The first answer emptied the pending file. The second document on the command line does not
  // move up into its place.
  EXPECT_EQ(answer_of("take_pending_file", state), "null");
}

TEST(TakePendingFile, AnswersNullWithoutADocumentArgument) {
  StartUp setup;
  setup.run({"fabulanos", "notas.json"});
  ProgramState state{setup.pending, false};
  EXPECT_EQ(answer_of("take_pending_file", state), "null");
  EXPECT_TRUE(setup.read_ahead.empty());
}

TEST(SetupApp, ReadsAheadThePendingDocumentAsThePageWillNameIt) {
  StartUp setup;
  setup.run({"fabulanos", "mundo.fabulano", "outro.fabulano"});
  const auto pending = setup.pending.take();
  ASSERT_TRUE(pending);
  // Compared with the pending path, not with the argument: what is read ahead must carry the same
  // absolute name the page will ask for, or the page's request would not match it.
  EXPECT_EQ(setup.read_ahead, std::vector<std::string>{*pending});
}

TEST(SetupApp, GrantsTheHandedOverDocumentOnly) {
  std::string pattern = (std::filesystem::temp_directory_path() / "fabulanos-setup-XXXXXX").string();
  const std::filesystem::path folder = mkdtemp(pattern.data());
  const auto document = folder / "mundo.fabulano";
  std::ofstream(document) << "{}";
  // The neighbour really exists, so its refusal below comes from the missing grant and not from a
  // missing file.
  std::ofstream(folder / "vizinho.fabulano") << "{}";

  StartUp setup;
  setup.run({"fabulanos", document.string()});
  EXPECT_NO_THROW(setup.scope.check(document));
  EXPECT_THROW(setup.scope.check(folder / "vizinho.fabulano"), AccessError);
  std::filesystem::remove_all(folder);
}

TEST(SetupApp, RegistersTheUpdateServicesOnlyWithTheUpdaterEntry) {
  StartUp without;
  without.run({"fabulanos"}, false);
  EXPECT_EQ(without.update_registrations, 0);
  StartUp with;
  with.run({"fabulanos"}, true);
  EXPECT_EQ(with.update_registrations, 1);
}

TEST(HandleInvoke, SelectsCommandsByExactName) {
  PendingFile pending;
  // Stored without setup_app, so the name is not made absolute and comes back as written, in JSON
  // quotes.
  pending.store("mundo.fabulano");
  ProgramState state{pending, false};
  for (const char* other : {"Take_pending_file", "take_pending_file ", "takePendingFile", "fileService.readText", ""}) {
    EXPECT_EQ(answer_of(other, state), "<not handled>") << other;
  }
  // The near misses above must not have taken the document: it is still there for the exact name.
  EXPECT_EQ(answer_of("take_pending_file", state), "\"mundo.fabulano\"");
}

TEST(HandleInvoke, CanSelfUpdateFollowsTheUpdaterEntry) {
  PendingFile pending;
  ProgramState without{pending, false};
  EXPECT_EQ(answer_of("can_self_update", without), "false");
  ProgramState with{pending, true};
  EXPECT_EQ(answer_of("can_self_update", with), "true");
}

struct BuilderCase {
  const char* name;
  const char* command;
  std::string body;
  bool body_is_bytes;
  std::string expected;
};

// In the export_epub row both given keys have the wrong type, yet the missing `title` is what gets
// reported, because it is decoded first. The last row is an archive without entries, which
// consists of its 22-byte end record alone.
const BuilderCase builder_cases[] = {
    {"missing spec", "build_pdf", "{}", false,
     "rejected: invalid args `spec` for command `build_pdf`: command build_pdf missing required key spec"},
    {"bytes payload", "build_zip", "PK", true,
     "rejected: invalid args `entries` for command `build_zip`: command build_zip expected a value for key entries "
     "but the IPC call used a bytes payload"},
    {"first failing argument in decoding order", "export_epub", R"({"chapters":5,"metadata":7})", false,
     "rejected: invalid args `title` for command `export_epub`: command export_epub missing required key title"},
    {"builder failure passed through unchanged", "build_pdf",
     R"({"spec":{"title":"T","page":{"widthMm":0,"heightMm":297,"marginTopMm":20,"marginBottomMm":20,)"
     R"("marginInnerMm":20,"marginOuterMm":20},"family":"serif","sizePt":11,"lineHeight":1.4,"blocks":[]}})",
     false, "rejected: página sem dimensão"},
    {"bytes as a JSON array of numbers", "build_zip", R"({"entries":[]})", false,
     "[80,75,5,6,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]"},
};

TEST(HandleInvoke, AnswersABuildersBytesRawWhenThePageAcceptsThem) {
  PendingFile pending;
  ProgramState state{pending, false};
  BridgeRequest call{"build_zip", R"({"entries":[]})", false, std::nullopt, true, std::nullopt};
  const auto answer = handle_invoke(call, state);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->kind, BridgeAnswer::Kind::bytes);
  EXPECT_FALSE(answer->streamed);
  // The same 22 bytes as in the table, 4 of signature and 18 zeros, here as they are. The lengths
  // are given explicitly because a zero byte would end a C string.
  EXPECT_EQ(answer->body, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

TEST(HandleInvoke, DecodesBuilderArgumentsAndAnswersTheirResults) {
  PendingFile pending;
  ProgramState state{pending, false};
  for (const auto& row : builder_cases) {
    EXPECT_EQ(answer_of(row.command, state, row.body, row.body_is_bytes), row.expected) << row.name;
  }
}

}  // namespace
}  // namespace fabulanos
