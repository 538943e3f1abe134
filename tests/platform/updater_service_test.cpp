#include "platform/services/updater_service.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "loopback_https_server.hpp"
#include "platform/services/service_error.hpp"
#include "platform/services/update_manifest.hpp"
#include "temporary_folder.hpp"

namespace fabulanos {
namespace {

using testing::LoopbackHttpsServer;
using testing::TemporaryFolder;

constexpr const char* manifest_path = "/update/tovkdev/fabulanos/linux-x86_64/1.9.0";

void run_tool(std::vector<std::string> command) {
  std::vector<char*> argv;
  for (auto& part : command) argv.push_back(part.data());
  argv.push_back(nullptr);
  gint status = 0;
  GError* error = nullptr;
  const bool ran = g_spawn_sync(nullptr, argv.data(), nullptr,
                                static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                                         G_SPAWN_STDERR_TO_DEV_NULL),
                                nullptr, nullptr, nullptr, nullptr, &status, &error);
  const std::string failure = error ? error->message : "";
  if (error) g_error_free(error);
  if (!ran || !g_spawn_check_wait_status(status, nullptr)) {
    throw std::runtime_error("test tool failed: " + command[0] + " " + failure);
  }
}

std::string base64(const std::string& text) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(text.data()), text.size());
  std::string result(encoded);
  g_free(encoded);
  return result;
}

// Everything made once for the whole suite with the real tools: a self-signed certificate for
// 127.0.0.1 that only these tests trust, and two minisign keys, the configured one and another.
struct Fixtures {
  TemporaryFolder folder;
  std::filesystem::path certificate = folder.path / "test-only-loopback-cert.pem";
  std::filesystem::path private_key = folder.path / "test-only-loopback-key.pem";

  Fixtures() {
    run_tool({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
              "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
              private_key.string(), "-out", certificate.string()});
    for (const char* name : {"configured", "other"}) {
      run_tool({"minisign", "-G", "-W", "-p", key_file(name, "pub"), "-s", key_file(name, "sec")});
    }
  }

  std::string key_file(const std::string& name, const std::string& kind) const {
    return (folder.path / (name + "." + kind)).string();
  }
  std::string public_key(const std::string& name) const {
    return base64(TemporaryFolder::contents(key_file(name, "pub")));
  }

  // Base64 of the minisign signature file of `contents` by the named key, as a manifest carries it.
  std::string signature(const std::string& contents, const std::string& key, bool legacy = false) const {
    const auto message = folder.write("to-sign", contents);
    const auto signature = folder.path / "to-sign.minisig";
    std::vector<std::string> command = {"minisign", "-S", "-s", key_file(key, "sec"), "-m", message.string(),
                                        "-x", signature.string(), "-t", "test package"};
    if (legacy) command.push_back("-l");
    run_tool(command);
    return base64(TemporaryFolder::contents(signature));
  }
};

const Fixtures& fixtures() {
  static const Fixtures made;
  return made;
}

std::string new_program() {
  std::string bytes(200'000, '\0');
  for (std::size_t index = 0; index < bytes.size(); ++index) bytes[index] = static_cast<char>((index * 7919) % 251);
  return bytes;
}

std::string manifest(const std::string& origin, const std::string& version, const std::string& signature) {
  return nlohmann::json{
      {"version", version},
      {"notes", "Novidades"},
      {"pub_date", "2026-12-01T10:00:00Z"},
      {"platforms",
       {{"windows-x86_64", {{"url", origin + "/other"}, {"signature", signature}}},
        {"linux-x86_64", {{"url", origin + "/fabulanos-new"}, {"signature", signature}}}}}}
      .dump();
}

class UpdaterServiceTest : public ::testing::Test {
 protected:
  TemporaryFolder folder;
  const std::string installed_program = "#!/bin/sh\necho the installed program\n";
  std::filesystem::path executable = folder.write("fabulanos", installed_program);
  LoopbackHttpsServer server{fixtures().certificate, fixtures().private_key};

  void SetUp() override { ASSERT_EQ(chmod(executable.c_str(), 0750), 0); }

  // The distribution service offers `version` with `package` at "/fabulanos-new", signed as given.
  void offer(const std::string& version, const std::string& package, const std::string& signature) {
    server.reply(manifest_path, {200, manifest(server.origin(), version, signature)});
    server.reply("/fabulanos-new", {200, package});
  }

  UpdaterService updater(const std::string& pubkey = fixtures().public_key("configured")) {
    const auto settings = nlohmann::json{
        {"endpoints", {server.origin() + "/update/tovkdev/fabulanos/{{target}}-{{arch}}/{{current_version}}"}},
        {"pubkey", pubkey}};
    return UpdaterService(settings.dump(), "1.9.0", executable, fixtures().certificate);
  }

  // The executable holds `contents` with its mode kept, and no half-written file is left beside it.
  void expect_program(const std::string& contents) const {
    EXPECT_EQ(TemporaryFolder::contents(executable), contents);
    struct stat status {};
    ASSERT_EQ(stat(executable.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0750u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1);
  }
  void expect_installed_program_untouched() const { expect_program(installed_program); }
};

TEST_F(UpdaterServiceTest, InstallsANewerSignedPackageKeepingTheProgramsMode) {
  for (const bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy signature" : "pre-hashed signature");
    const std::string package = new_program() + (legacy ? "legacy" : "");
    offer("1.10.0", package, fixtures().signature(package, "configured", legacy));
    auto service = updater();

    const auto offered = service.check();
    ASSERT_TRUE(offered.has_value());
    EXPECT_EQ(offered->version, "1.10.0");
    EXPECT_EQ(offered->current_version, "1.9.0");
    EXPECT_EQ(offered->body, "Novidades");
    EXPECT_EQ(offered->date, "2026-12-01T10:00:00Z");
    EXPECT_EQ(server.requested_paths().back(), manifest_path);

    service.download_and_install(offered->id);
    expect_program(package);
  }
}

TEST_F(UpdaterServiceTest, RefusesAPackageWhoseSignatureDoesNotHoldAndKeepsTheInstalledProgram) {
  const std::string package = new_program();
  const struct Case {
    const char* name;
    std::string served;
    std::string signature;
    const char* error;
  } cases[] = {
      {"signature of other contents", package, fixtures().signature(package + "x", "configured"),
       "does not match its contents"},
      {"signature by another key", package, fixtures().signature(package, "other"), "signed with another key"},
      {"truncated download", package.substr(0, package.size() / 2), fixtures().signature(package, "configured"),
       "does not match its contents"},
      {"no signature", package, "", "has no `signature`"},
      {"signature that is not minisign", package, base64("untrusted comment: x\nnot a signature\n"),
       "not a minisign signature"},
  };
  for (const auto& refused : cases) {
    SCOPED_TRACE(refused.name);
    offer("2.0.0", refused.served, refused.signature);
    auto service = updater();
    try {
      const auto offered = service.check();
      ASSERT_TRUE(offered.has_value());
      service.download_and_install(offered->id);
      ADD_FAILURE() << "installed";
    } catch (const ServiceError& error) {
      EXPECT_NE(std::string(error.what()).find(refused.error), std::string::npos) << error.what();
    }
    expect_installed_program_untouched();
  }
}

TEST_F(UpdaterServiceTest, RefusesAManifestThatDoesNotParse) {
  for (const std::string text : {"<html>not json</html>", "[1, 2]", R"({"version": "2.0.0"})",
                                 R"({"version": "2.0.0", "platforms": {"linux-x86_64": {"url": 7}}})",
                                 R"({"version": "two", "platforms": {}})"}) {
    SCOPED_TRACE(text);
    server.reply(manifest_path, {200, text});
    auto service = updater();
    EXPECT_THROW(service.check(), ServiceError);
    expect_installed_program_untouched();
  }
}

TEST_F(UpdaterServiceTest, OffersNothingWhenNothingNewerIsServed) {
  const std::string package = new_program();
  for (const std::string version : {"1.9.0", "1.8.9", "1.9.0-beta"}) {
    SCOPED_TRACE(version);
    offer(version, package, fixtures().signature(package, "configured"));
    EXPECT_FALSE(updater().check().has_value());
  }
  server.reply(manifest_path, {204, ""});
  EXPECT_FALSE(updater().check().has_value());
  expect_installed_program_untouched();
}

TEST_F(UpdaterServiceTest, WithoutAConfiguredKeyNothingIsOfferedOrFetched) {
  const std::string package = new_program();
  offer("2.0.0", package, fixtures().signature(package, "configured"));
  auto service = updater("");
  EXPECT_THROW(service.check(), ServiceError);
  EXPECT_THROW(service.download_and_install(1), ServiceError);
  EXPECT_TRUE(server.requested_paths().empty());
  expect_installed_program_untouched();
}

TEST_F(UpdaterServiceTest, DoesNotTrustTheTestCertificateUnlessTold) {
  const std::string package = new_program();
  offer("2.0.0", package, fixtures().signature(package, "configured"));
  const auto settings = nlohmann::json{
      {"endpoints", {server.origin() + "/update/tovkdev/fabulanos/{{target}}-{{arch}}/{{current_version}}"}},
      {"pubkey", fixtures().public_key("configured")}};
  UpdaterService service(settings.dump(), "1.9.0", executable);
  EXPECT_THROW(service.check(), ServiceError);
}

TEST(ReleaseVersions, CompareByTheirNumbersThenPreRelease) {
  const struct {
    const char* left;
    const char* right;
    int order;
  } cases[] = {
      {"1.10.0", "1.9.0", 1}, {"1.9.0", "1.9.0", 0},        {"v2.0.0", "1.9.9", 1},   {"1.9", "1.9.0", 0},
      {"1.9.0-beta", "1.9.0", -1}, {"1.9.1-beta", "1.9.0", 1}, {"1.9.0+build.7", "1.9.0", 0},
  };
  for (const auto& check : cases) {
    SCOPED_TRACE(std::string(check.left) + " vs " + check.right);
    const int order = compare_release_versions(check.left, check.right);
    EXPECT_EQ((order > 0) - (order < 0), check.order);
  }
  EXPECT_THROW(compare_release_versions("two", "1.0.0"), ServiceError);
}

TEST(UpdateEndpoint, FillsEveryPlaceholder) {
  EXPECT_EQ(fill_update_endpoint("https://u.example/update/{{target}}-{{arch}}/{{current_version}}?v={{current_version}}",
                                 "linux", "x86_64", "1.9.0"),
            "https://u.example/update/linux-x86_64/1.9.0?v=1.9.0");
}

}  // namespace
}  // namespace fabulanos
