#include "lib/document_path_for_page.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "access/file_scope.hpp"
#include "lib/on_second_instance.hpp"
#include "lib/pending_file.hpp"
#include "lib/setup_app.hpp"
#include "platform/services/files_service.hpp"

namespace fabulanos {
namespace {

struct PagePathCase {
  const char* name;
  const char* argument;  // "{dir}" stands for the test's folder
  const char* expected;  // the path the page gets
};

const PagePathCase page_path_cases[] = {
    {"no parent component", "{dir}/mundos/mundo.fabulano", "{dir}/mundos/mundo.fabulano"},
    {"a parent component", "{dir}/mundos/../mundos/mundo.fabulano", "{dir}/mundos/mundo.fabulano"},
    // The kernel goes up from where the link leads, not from the link's own folder.
    {"a parent after a linked folder", "{dir}/ligada/../mundo.fabulano", "{dir}/fundo/mundo.fabulano"},
    {"a link as the document keeps its name", "{dir}/mundos/../atalho.fabulano", "{dir}/atalho.fabulano"},
};

class DocumentPathForPage : public ::testing::Test {
 protected:
  DocumentPathForPage() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fabulanos-page-path-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(folder_ / "mundos");
    std::filesystem::create_directories(folder_ / "fundo/dentro");
    std::ofstream(folder_ / "mundos/mundo.fabulano") << "{\"mundos\":1}";
    std::ofstream(folder_ / "fundo/mundo.fabulano") << "{\"fundo\":1}";
    std::filesystem::create_directory_symlink("fundo/dentro", folder_ / "ligada");
    std::filesystem::create_symlink("mundos/mundo.fabulano", folder_ / "atalho.fabulano");
  }
  ~DocumentPathForPage() override { std::filesystem::remove_all(folder_); }

  std::string expand(std::string text) const {
    if (const auto at = text.find("{dir}"); at != std::string::npos) text.replace(at, 5, folder_.string());
    return text;
  }

  std::filesystem::path folder_;
};

// Both ways in, the command line and a later launch, hand the page a path it can read.
TEST_F(DocumentPathForPage, HandsThePageAPathItCanOpen) {
  for (const auto& row : page_path_cases) {
    const auto argument = expand(row.argument);
    const auto expected = expand(row.expected);
    EXPECT_EQ(document_path_for_page(argument), expected) << row.name;

    FileScope start_scope({}, {});
    PendingFile pending;
    setup_app({"fabulanos", argument}, SetupTargets{false, {}, start_scope, pending});
    const auto taken = pending.take();
    ASSERT_TRUE(taken) << row.name;
    EXPECT_EQ(*taken, expected) << row.name;
    EXPECT_NO_THROW(FilesService(start_scope, folder_).read_text(*taken)) << row.name;

    FileScope later_scope({}, {});
    std::vector<std::string> emitted;
    on_second_instance({later_scope, [](const std::function<void()>& work) { work(); },
                        [&](const std::string& path) { emitted.push_back(path); }, [] {}},
                       {"fabulanos", argument}, "");
    ASSERT_EQ(emitted, std::vector<std::string>{expected}) << row.name;
    EXPECT_NO_THROW(FilesService(later_scope, folder_).read_text(emitted.front())) << row.name;
  }
}

TEST(DocumentPathForPageRelative, GoesUpFromTheWorkingDirectory) {
  EXPECT_EQ(document_path_for_page("../mundo.fabulano"),
            (std::filesystem::current_path().parent_path() / "mundo.fabulano").string());
  EXPECT_EQ(document_path_for_page("mundos/a.fabulano"), "mundos/a.fabulano");
}

// The page keeps the path it is handed at launch (the recent list, the last document): a name relative to the
// directory the program was started in would name another file at a start from elsewhere. A later launch hands
// its name over as written.
TEST(DocumentPathForPageRelative, MakesARelativeNameAtLaunchAbsolute) {
  const auto working_directory = std::filesystem::current_path();
  for (const auto& [argument, expected] :
       {std::pair{"mundos/a.fabulano", "mundos/a.fabulano"}, std::pair{"./a.fabulano", "a.fabulano"},
        std::pair{"mundos/../a.fabulano", "a.fabulano"}}) {
    FileScope scope({}, {});
    PendingFile pending;
    setup_app({"fabulanos", argument}, SetupTargets{false, {}, scope, pending});
    EXPECT_EQ(pending.take(), (working_directory / expected).string()) << argument;
  }
  EXPECT_EQ(launch_document_path_for_page("/x/./a.fabulano"), "/x/./a.fabulano");

  FileScope later_scope({}, {});
  std::vector<std::string> emitted;
  on_second_instance({later_scope, [](const std::function<void()>& work) { work(); },
                      [&](const std::string& path) { emitted.push_back(path); }, [] {}},
                     {"fabulanos", "mundos/a.fabulano"}, "/elsewhere");
  EXPECT_EQ(emitted, std::vector<std::string>{"mundos/a.fabulano"});
}

}  // namespace
}  // namespace fabulanos
