#include "platform/services/files_service.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <functional>
#include <future>

#include <nlohmann/json.hpp>

#include "access/access_error.hpp"
#include "access/file_scope.hpp"
#include "access/path_argument.hpp"
#include "platform/services/recovery_copies.hpp"
#include "platform/services/service_error.hpp"
#include "platform/webview/glib_ptr.hpp"
#include "temporary_folder.hpp"
#include "unprivileged_child.hpp"

namespace fabulanos {
namespace {

using testing::TemporaryFolder;

// The folder and everything below it, as the data directory is in the application.
FileScope scope_over(const std::filesystem::path& folder) { return FileScope({{folder, {}}, {folder, {"**"}}}, {}); }

class FilesServiceTest : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  FileScope scope = scope_over(folder.path);
  FilesService files{scope, folder.path / "dados"};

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
  const auto target = folder.write("mundo.fabulano", "antigo");
  // A child whose files may not grow past 4 bytes: the write of the new contents fails.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4, 4};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      files.write(target.string(), "novo e maior");
    } catch (const ServiceError& error) {
      _exit(std::string(error.what()).ends_with("File too large") ? 0 : 2);
    }
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail with the system's text";
  EXPECT_EQ(TemporaryFolder::contents(target), "antigo");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1) << "no temporary file is left";
}

mode_t mode_of(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// The record of the store of recovery copies: its first line, parsed, and the text after it.
std::pair<nlohmann::json, std::string> record_in(const std::filesystem::path& file) {
  const auto contents = TemporaryFolder::contents(file);
  const auto line_end = contents.find('\n');
  if (line_end == std::string::npos) return {nullptr, contents};
  return {nlohmann::json::parse(contents.substr(0, line_end), nullptr, false), contents.substr(line_end + 1)};
}

std::string sha256_of(const std::string& text) {
  const GCharPtr digest(g_compute_checksum_for_string(G_CHECKSUM_SHA256, text.c_str(), -1));
  return digest.get();
}

std::filesystem::path store_record(TemporaryFolder& folder, const std::string& subject, const std::string& text) {
  std::filesystem::create_directories(folder.path / "dados/recovery-copies");
  const std::array<std::string_view, 1> pieces = {text};
  return folder.write("dados/recovery-copies/" + recovery_copy_name(subject, pieces), "{}\n" + text);
}

// Once a save has put the newest text in a document, an older copy of an interrupted save of it must not be
// offered in its stead, whether the store or an earlier version kept it. Another document's copy stays, and so
// does a copy the page kept of a universe.
TEST_F(FilesServiceTest, ASaveRemovesTheCopiesEarlierSavesInPlaceKeptOfTheSameDocument) {
  const auto copy = store_record(folder, at("mundo.fabulano"), "velho");
  const auto other_copy = store_record(folder, at("outro.fabulano"), "outro");
  const auto kept_copy = store_record(folder, "mundo-1", "guardado");
  std::filesystem::create_directories(folder.path / "dados/in-place-saves");
  const auto earlier_copy = folder.write("dados/in-place-saves/" + sha256_of(at("mundo.fabulano")), "mais velho");

  files.write(at("mundo.fabulano"), "novo");
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_FALSE(std::filesystem::exists(earlier_copy));
  EXPECT_EQ(record_in(other_copy).second, "outro");
  EXPECT_EQ(record_in(kept_copy).second, "guardado");
}

// A save in place through a linked folder, stopped by a full disk once its copy is kept: the document is
// then opened through the folder itself, and by a relative name.
TEST_F(FilesServiceTest, TheCopyOfAnInterruptedSaveIsTheFilesHoweverItIsReached) {
  if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  std::filesystem::create_directories(folder.path / "dados");
  std::filesystem::create_directories(folder.path / "pasta");
  const auto document = folder.write("pasta/mundo.fabulano", "antigo");
  std::filesystem::create_directory_symlink("pasta", folder.path / "ligacao");
  for (const auto& owned : {folder.path / "dados", folder.path / "pasta", document}) {
    ASSERT_EQ(chown(owned.c_str(), testing::nobody_uid, testing::nobody_gid), 0);
  }
  chmod(folder.path.c_str(), 0755);
  chmod((folder.path / "dados").c_str(), 0700);
  // The folder refuses new names: the save is written in place.
  chmod((folder.path / "pasta").c_str(), 0555);

  const auto failure = testing::run_unprivileged({}, [&]() -> std::string {
    if (!testing::detail::refuse_system_call(__NR_ftruncate, 0, 0, ENOSPC)) return "cannot install the filter";
    try {
      files.write(at("ligacao/mundo.fabulano"), "novo e inteiro");
    } catch (const ServiceError& error) {
      return std::string(error.what()).find("the new text is kept in") == std::string::npos ? error.what() : "";
    }
    return "the save did not stop";
  });
  ASSERT_EQ(failure, "");

  const auto working_directory = std::filesystem::current_path();
  std::filesystem::current_path(folder.path);
  for (const std::string& reached :
       {at("pasta/mundo.fabulano"), std::string("pasta/mundo.fabulano"), at("ligacao/mundo.fabulano")}) {
    const auto copy = files.interrupted_save_copy(reached);
    ASSERT_TRUE(copy) << reached;
    const auto [start, text] = record_in(*copy);
    EXPECT_EQ(text, "novo e inteiro") << reached;
    EXPECT_EQ(start.value("document", ""), document.string()) << reached;
    EXPECT_EQ(start.value("reason", ""), "interruptedSave") << reached;
    EXPECT_EQ(mode_of(*copy), 0600u);
    EXPECT_EQ(mode_of(std::filesystem::path(*copy).parent_path()), 0700u);
  }
  files.write("pasta/mundo.fabulano", "novo e inteiro");
  EXPECT_FALSE(files.interrupted_save_copy(at("ligacao/mundo.fabulano")));
  std::filesystem::current_path(working_directory);
}

// Copies an earlier version kept, under the SHA-256 of the document's path as the page spelled it or with its
// links resolved, are moved into the store when the document is looked for: the record is written before the
// copy goes. A document without any copy has none.
TEST_F(FilesServiceTest, ACopyAnEarlierVersionKeptIsMovedIntoTheStore) {
  std::filesystem::create_directories(folder.path / "pasta");
  const auto document = folder.write("pasta/mundo.fabulano", "cortado");
  std::filesystem::create_directory_symlink("pasta", folder.path / "ligacao");
  std::filesystem::create_directories(folder.path / "dados/in-place-saves");
  for (const auto& [named_by, looked_for] : {std::pair{at("ligacao/mundo.fabulano"), at("ligacao/mundo.fabulano")},
                                             std::pair{document.string(), at("ligacao/mundo.fabulano")}}) {
    const auto earlier = folder.write("dados/in-place-saves/" + sha256_of(named_by), R"({"universe":{"id":"u-1"}})");
    EXPECT_FALSE(files.interrupted_save_copy(at("outro.fabulano")));
    const auto copy = files.interrupted_save_copy(looked_for);
    ASSERT_TRUE(copy) << named_by;
    const auto [start, text] = record_in(*copy);
    EXPECT_EQ(text, R"({"universe":{"id":"u-1"}})");
    EXPECT_EQ(start.value("document", ""), document.string());
    EXPECT_EQ(start.value("universeId", ""), "u-1");
    EXPECT_FALSE(std::filesystem::exists(earlier)) << named_by;
    EXPECT_EQ(files.interrupted_save_copy(looked_for), copy);
    files.write(looked_for, "inteiro");
    EXPECT_FALSE(files.interrupted_save_copy(looked_for));
  }
}

// A kill after the record was written and before the earlier copy went: the record is found, and the earlier
// copy, holding the same text, goes with the next save.
TEST_F(FilesServiceTest, AnEarlierCopyLeftBesideItsRecordGoesWithTheNextSave) {
  std::filesystem::create_directories(folder.path / "dados/in-place-saves");
  const auto earlier = folder.write("dados/in-place-saves/" + sha256_of(at("mundo.fabulano")), "inteiro");
  const auto record = store_record(folder, at("mundo.fabulano"), "inteiro");
  EXPECT_EQ(files.interrupted_save_copy(at("mundo.fabulano")), record.string());
  EXPECT_TRUE(std::filesystem::exists(earlier));
  files.write(at("mundo.fabulano"), "novo");
  EXPECT_FALSE(std::filesystem::exists(earlier));
  EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(FilesServiceTest, ListsTheRegularFilesOfAFolder) {
  std::filesystem::create_directories(folder.path / "pasta");
  folder.write("pasta/b.copy", "b");
  folder.write("pasta/a.copy", "a");
  std::filesystem::create_directories(folder.path / "pasta/dentro");
  std::filesystem::create_symlink("a.copy", folder.path / "pasta/ligacao");
  EXPECT_EQ(files.list_files(at("pasta")), (std::vector<std::string>{"a.copy", "b.copy"}));
  EXPECT_EQ(files.list_files(at("nenhuma")), std::vector<std::string>{});
  EXPECT_THROW(files.list_files("/etc"), AccessError);
}

// The data directory holds copies of unsaved text: readable by us alone, as the document may be, whatever the
// umask; a document elsewhere gets what the umask allows.
TEST_F(FilesServiceTest, WhatIsWrittenOrMadeInTheDataDirectoryIsOursAlone) {
  const mode_t umask_before = umask(022);
  files.make_directory(at("dados/kept-copies"), true);
  files.write(at("dados/kept-copies/mundo.fabulano.json"), "{}");
  folder.write("dados/antigo.json", "{}");
  std::filesystem::permissions(folder.path / "dados/antigo.json", std::filesystem::perms(0644));
  files.write(at("dados/antigo.json"), "{\"novo\":1}");
  files.make_directory(at("fora"), true);
  files.write(at("fora/mundo.fabulano"), "{}");
  umask(umask_before);

  const std::pair<std::string, mode_t> expected[] = {
      {"dados", 0700},
      {"dados/kept-copies", 0700},
      {"dados/kept-copies/mundo.fabulano.json", 0600},
      {"dados/antigo.json", 0600},
      {"fora", 0755},
      {"fora/mundo.fabulano", 0644},
  };
  for (const auto& [name, mode] : expected) EXPECT_EQ(mode_of(folder.path / name), mode) << name;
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

// A document opened through a link was granted as the file the link leads to (the open dialog
// and the command line grant that file): deleting it through the same path removes that file.
TEST_F(FilesServiceTest, RemovingALinkThatOnlyLeadsToAGrantedFileRemovesThatFile) {
  TemporaryFolder elsewhere;
  const auto document = elsewhere.write("mundo.fabulano", "{}");
  const auto secret = elsewhere.write("segredo.txt", "x");
  std::filesystem::create_symlink(document, elsewhere.path / "atalho.fabulano");
  std::filesystem::create_symlink(secret, elsewhere.path / "isca.fabulano");
  scope.grant_file(elsewhere.path / "atalho.fabulano");

  EXPECT_NO_THROW(files.remove((elsewhere.path / "atalho.fabulano").string()));
  EXPECT_FALSE(std::filesystem::exists(document));
  EXPECT_THROW(files.remove((elsewhere.path / "isca.fabulano").string()), AccessError);
  EXPECT_TRUE(std::filesystem::exists(secret));
  EXPECT_TRUE(std::filesystem::is_symlink(elsewhere.path / "isca.fabulano"));
}

// A FIFO nobody writes to would hold the worker that reads it for good; a device might never end.
TEST_F(FilesServiceTest, ReadsOfAnythingButARegularFileAreRefusedAtOnce) {
  const auto fifo = folder.path / "fila.fabulano";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FileScope device_scope({{"/dev/null", {}}}, {});
  FilesService device_files(device_scope, folder.path / "dados");
  const std::pair<FilesService*, std::filesystem::path> cases[] = {{&files, fifo}, {&device_files, "/dev/null"}};
  for (const auto& [service, path] : cases) {
    auto read = std::async(std::launch::async, [service = service, path = path] {
      try {
        service->read_text(path.string());
        return std::string("read");
      } catch (const std::exception& error) {
        return std::string(error.what());
      }
    });
    if (read.wait_for(std::chrono::seconds(2)) == std::future_status::timeout) {
      // Lets the blocked read end before the test does.
      close(open(path.c_str(), O_WRONLY | O_NONBLOCK));
      ADD_FAILURE() << path << ": the read waited";
    }
    EXPECT_EQ(read.get(), "cannot read " + path.string() + ": not a regular file") << path;
  }
}

TEST_F(FilesServiceTest, AnEmptyPathIsAForbiddenPath) {
  const std::function<void()> calls[] = {
      [&] { files.read_text(""); }, [&] { files.read_bytes(""); }, [&] { files.write("", "x"); },
      [&] { files.exists(""); },    [&] { files.remove(""); },     [&] { files.make_directory("", true); },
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
