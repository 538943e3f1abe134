/*
 * Hands paths to grant_handed_over_document on an empty FileScope, then looks at the scope from
 * two sides: what check throws for the same path, and which files the runtime grants hold. The
 * fixture lays out documents, private files and links in a temporary folder of its own for each
 * test. A last test repeats the hand-over while another party keeps exchanging the document, so
 * the grant must hold up at whatever moment the exchange falls.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <chrono>

#include "../platform/path_swapper.hpp"
#include "access/access_error.hpp"
#include "access/file_scope.hpp"
#include "lib/setup_app.hpp"

namespace fabulanos {
namespace {

struct HandOverCase {
  const char* name;
  const char* argument;  // below the folder
  const char* refusal;   // empty when the document is granted; "{path}" stands for the argument
  const char* granted;   // the file the grant covers, when granted
};

// A link is judged by where it leads, not by its own name: atalho.fabulano is granted as
// mundo.fabulano, while isca.fabulano is refused because it leads to private.txt.
const HandOverCase hand_over_cases[] = {
    {"a document", "mundo.fabulano", "", "mundo.fabulano"},
    {"a long-form document name", "mundo.fabulano.json", "", "mundo.fabulano.json"},
    {"a link to a document", "atalho.fabulano", "", "mundo.fabulano"},
    {"a link to a private file", "isca.fabulano", "not a universe document: {path}", ""},
    {"a link through a linked directory", "pasta-ligada/segredo.fabulano", "not a universe document: {path}", ""},
    {"a directory named like a document", "pasta.fabulano", "not a universe document: {path}", ""},
    {"a missing document", "sumido.fabulano", "cannot open {path}: No such file or directory", ""},
    {"a link loop", "laco.fabulano", "cannot open {path}: Too many levels of symbolic links", ""},
};

class HandedOverDocument : public ::testing::Test {
 protected:
  HandedOverDocument() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fabulanos-hand-over-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable buffer.
    folder_ = mkdtemp(pattern.data());
    std::ofstream(folder_ / "mundo.fabulano") << "{}";
    std::ofstream(folder_ / "mundo.fabulano.json") << "{}";
    std::ofstream(folder_ / "private.txt") << "segredo";
    std::filesystem::create_symlink("mundo.fabulano", folder_ / "atalho.fabulano");
    std::filesystem::create_symlink(folder_ / "private.txt", folder_ / "isca.fabulano");
    std::filesystem::create_directory(folder_ / "ssh");
    std::ofstream(folder_ / "ssh/id") << "chave";
    // The target is relative to ssh, so pasta-ligada/segredo.fabulano passes through two links and
    // ends at ssh/id.
    std::filesystem::create_symlink("id", folder_ / "ssh/segredo.fabulano");
    std::filesystem::create_directory_symlink("ssh", folder_ / "pasta-ligada");
    std::filesystem::create_directory(folder_ / "pasta.fabulano");
    // The link names itself, so resolving it fails with the system's text for too many levels.
    std::filesystem::create_symlink("laco.fabulano", folder_ / "laco.fabulano");
  }
  ~HandedOverDocument() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

TEST_F(HandedOverDocument, GrantsOnlyARegularFileNamedLikeADocument) {
  for (const auto& row : hand_over_cases) {
    FileScope scope({}, {});
    const auto argument = (folder_ / row.argument).string();
    // A refused document does not make this call throw; the refusal shows when check is asked
    // about the same path.
    grant_handed_over_document(scope, argument);

    std::string refusal;
    try {
      scope.check(argument);
    } catch (const AccessError& error) {
      refusal = error.what();
    }
    std::string expected = row.refusal;
    if (const auto at = expected.find("{path}"); at != std::string::npos) expected.replace(at, 6, argument);
    EXPECT_EQ(refusal, expected) << row.name;

    const auto grants = scope.runtime_grants().snapshot();
    // An empty `granted` starts with the terminating zero, so the expected set is then empty.
    const std::set<std::filesystem::path> expected_files =
        *row.granted ? std::set<std::filesystem::path>{folder_ / row.granted} : std::set<std::filesystem::path>{};
    EXPECT_EQ(grants.files, expected_files) << row.name;
    EXPECT_TRUE(grants.directories.empty()) << row.name;
    EXPECT_THROW(scope.check(folder_ / "private.txt"), AccessError) << row.name;
    EXPECT_THROW(scope.check(folder_ / "ssh/id"), AccessError) << row.name;
  }
}

// Another local process swaps the document for a link to a private file over and over while
// later launches hand it over: the private file must never be granted, whatever the timing.
TEST_F(HandedOverDocument, NeverGrantsAPrivateFileSwappedInForTheDocument) {
  std::filesystem::create_symlink(folder_ / "private.txt", folder_ / "troca");
  const auto document = folder_ / "mundo.fabulano";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Being a local, the swapper is destroyed before the fixture's destructor removes the folder it
  // works in.
  testing::PathSwapper swapper(document, folder_ / "troca");
  for (int round = 0; round < 20000 && std::chrono::steady_clock::now() < deadline; ++round) {
    FileScope scope({}, {});
    grant_handed_over_document(scope, document.string());
    const auto granted = scope.runtime_grants().snapshot().files;
    ASSERT_FALSE(granted.contains(folder_ / "private.txt")) << "round " << round;
    // No grant at all is a valid outcome, since a round may meet the link; a grant must name the
    // document itself.
    ASSERT_TRUE(granted.empty() || granted == std::set<std::filesystem::path>{document}) << "round " << round;
  }
}

}  // namespace
}  // namespace fabulanos
