/*
 * Tables and literal strings check how a call's name is taken from a request path, which answers
 * are paced and which callers count as the application's page. The functions under test take plain
 * strings, so no web view or bridge is set up. A refused path or text gives nullopt.
 */
#include "platform/bridge/ipc_route.hpp"

#include <gtest/gtest.h>

namespace fabulanos {
namespace {

struct PathCase {
  const char* path;
  std::optional<std::string> expected;
};

// A name needs its leading slash and may hold one dot with text on both sides: "/fileService."
// lacks the second part, "/a.b.c" has one too many.
const PathCase path_cases[] = {
    {"/take_pending_file", "take_pending_file"},
    {"/fileService.readText", "fileService.readText"},
    {"take_pending_file", std::nullopt},
    {"/", std::nullopt},
    {"/fileService.", std::nullopt},
    {"/.readText", std::nullopt},
    {"/a.b.c", std::nullopt},
    {"/fileService/readText", std::nullopt},
    {"/file%20Service", std::nullopt},
};

TEST(CallNameFromPath, AcceptsPlainAndServiceQualifiedNames) {
  for (const auto& row : path_cases) EXPECT_EQ(call_name_from_path(row.path), row.expected) << row.path;
  EXPECT_TRUE(is_program_command("build_pdf"));
  EXPECT_FALSE(is_program_command("fileService.readText"));
}

TEST(AnswerIsPaced, ABuiltBookCrossesPacedAFileReadAtFullSpeed) {
  for (const char* name : {"build_pdf", "export_epub", "build_zip"}) EXPECT_TRUE(answer_is_paced(name)) << name;
  for (const char* name : {"fileService.readText", "fileService.readBytes", "keyValueStore.load"}) {
    EXPECT_FALSE(answer_is_paced(name)) << name;
  }
}

struct PageCase {
  const char* name;
  const char* origin;
  const char* page_uri;
  bool expected;
};

const PageCase page_cases[] = {
    {"own page", "app://localhost", "app://localhost/index.html", true},
    {"own page, query", "app://localhost", "app://localhost/?x=1", true},
    {"foreign origin", "https://example.com", "app://localhost/index.html", false},
    {"page navigated away", "app://localhost", "https://example.com/", false},
    {"look-alike host", "app://localhost", "app://localhost.example.com/index.html", false},
    {"no origin header", "", "app://localhost/index.html", false},
    {"null origin", "null", "app://localhost/index.html", false},
};

TEST(IsApplicationPage, WantsTheOwnOriginTwice) {
  for (const auto& row : page_cases) {
    EXPECT_EQ(is_application_page(row.origin, row.page_uri, "app://localhost"), row.expected) << row.name;
  }
}

TEST(PercentDecoded, DecodesPathsAndRefusesHiddenNul) {
  EXPECT_EQ(percent_decoded("%2Fhome%2Fana%2FMundos%2F%C3%89bano%20novo.fabulano"),
            "/home/ana/Mundos/Ébano novo.fabulano");
  // A decoded NUL would end the path early for C calls: they would see /tmp/a and miss the b.
  EXPECT_EQ(percent_decoded("/tmp/a%00b"), std::nullopt);
}

}  // namespace
}  // namespace fabulanos
