#include "platform/services/files_service.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "access/access_error.hpp"
#include "access/file_scope.hpp"
#include "access/path_argument.hpp"
#include "platform/services/service_error.hpp"
#include "temporary_folder.hpp"

namespace fabulanos {
namespace {

using testing::TemporaryFolder;

// The folder and everything below it, as the data directory is in the application.
FileScope scope_over(const std::filesystem::path& folder) { return FileScope({{folder, {}}, {folder, {"**"}}}, {}); }

class FilesServiceTest : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  FileScope scope = scope_over(folder.path);
  FilesService files{scope};

  std::string at(const std::string& name) const { return (folder.path / name).string(); }
};

TEST_F(FilesServiceTest, TextAndBytesRoundTrip) {
  const std::string text = "Ébano, coração e maçã — “aspas” ✓";
  files.write(at("mundo.fabulano"), text);
  EXPECT_EQ(files.read_text(at("mundo.fabulano")), text);

  std::string bytes(256 * 4, '\0');
  for (std::size_t index = 0; index < bytes.size(); ++index) bytes[index] = static_cast<char>(index % 256);
  files.write(at("capa.png"), bytes);
  EXPECT_EQ(files.read_bytes(at("capa.png")), bytes);
}

TEST_F(FilesServiceTest, ReadTextSkipsTheByteOrderMarkAndRepairsBadSequences) {
  folder.write("bom.txt", "\xEF\xBB\xBFol\xC3\xA1");
  EXPECT_EQ(files.read_text(at("bom.txt")), "olá");
  folder.write("latin1.txt", "caf\xE9!");
  EXPECT_EQ(files.read_text(at("latin1.txt")), "caf\xEF\xBF\xBD!");
}

TEST_F(FilesServiceTest, OverwriteReplacesTheWholeFile) {
  folder.write("mundo.fabulano", std::string(1000, 'x'));
  files.write(at("mundo.fabulano"), "{}");
  EXPECT_EQ(TemporaryFolder::contents(folder.path / "mundo.fabulano"), "{}");
}

TEST_F(FilesServiceTest, FailedWriteKeepsTheOldFileAndReportsTheSystemText) {
  // The temporary file beside a name this long cannot be created, whoever runs the test.
  const std::string long_name(250, 'm');
  const auto target = folder.write(long_name, "antigo");
  try {
    files.write(target.string(), "novo");
    FAIL() << "the write should have failed";
  } catch (const ServiceError& error) {
    EXPECT_NE(std::string(error.what()).find("File name too long"), std::string::npos) << error.what();
  }
  EXPECT_EQ(TemporaryFolder::contents(target), "antigo");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1) << "no temporary file is left";
}

TEST_F(FilesServiceTest, WriteBelowARegularFileFails) {
  folder.write("plain", "x");
  EXPECT_THROW(files.write(at("plain/mundo.fabulano"), "{}"), ServiceError);
}

TEST_F(FilesServiceTest, ExistsRemoveAndMakeDirectory) {
  EXPECT_FALSE(files.exists(at("a")));
  files.make_directory(at("a/b/c"), true);
  EXPECT_TRUE(files.exists(at("a/b/c")));
  EXPECT_THROW(files.make_directory(at("x/y"), false), ServiceError);

  folder.write("velho.fabulano", "{}");
  files.remove(at("velho.fabulano"));
  EXPECT_FALSE(files.exists(at("velho.fabulano")));
  EXPECT_THROW(files.remove(at("velho.fabulano")), ServiceError);
}

TEST_F(FilesServiceTest, RemovingALinkRemovesTheLinkAndNeverItsTarget) {
  TemporaryFolder outside;
  const auto secret = outside.write("segredo.txt", "x");
  const auto inside = folder.write("mundo.fabulano", "{}");
  std::filesystem::create_symlink(secret, folder.path / "link-out");
  std::filesystem::create_symlink(inside, folder.path / "link-in");
  std::filesystem::create_symlink(outside.path / "gone.txt", folder.path / "dangling");
  for (const char* link : {"link-out", "link-in", "dangling"}) {
    EXPECT_NO_THROW(files.remove(at(link))) << link;
    EXPECT_FALSE(std::filesystem::is_symlink(folder.path / link)) << link;
  }
  EXPECT_TRUE(std::filesystem::exists(secret));
  EXPECT_TRUE(std::filesystem::exists(inside));
}

TEST_F(FilesServiceTest, AnEmptyPathIsAForbiddenPath) {
  const std::function<void()> calls[] = {
      [&] { files.read_text(""); },       [&] { files.read_bytes(""); }, [&] { files.write("", "x"); },
      [&] { files.exists(""); },          [&] { files.remove(""); },     [&] { files.make_directory("", true); },
  };
  for (const auto& call : calls) {
    try {
      call();
      ADD_FAILURE() << "an empty path was taken";
    } catch (const AccessError& error) {
      EXPECT_STREQ(error.what(), "forbidden path: ");
    }
  }
}

TEST_F(FilesServiceTest, PathsOutsideTheScopeAreRefusedBeforeAnythingHappens) {
  TemporaryFolder outside;
  const auto secret = outside.write("segredo.txt", "x");
  try {
    files.read_text(secret.string());
    FAIL() << "read outside the scope";
  } catch (const AccessError& error) {
    EXPECT_EQ(std::string(error.what()), "forbidden path: " + secret.string());
  }
  EXPECT_THROW(files.remove(secret.string()), AccessError);
  EXPECT_TRUE(std::filesystem::exists(secret));

  try {
    files.write(at("../" + outside.path.filename().string() + "/novo.txt"), "x");
    FAIL() << "write through a parent component";
  } catch (const AccessError& error) {
    EXPECT_TRUE(std::string(error.what()).ends_with(traversal_message)) << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(outside.path / "novo.txt"));
}

}  // namespace
}  // namespace fabulanos
