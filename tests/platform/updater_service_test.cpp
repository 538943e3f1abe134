/*
 * Drives the updater end to end against a loopback HTTPS server, with packages signed by the real
 * minisign tool. The certificate and keys are made once for the process, while each fixture test
 * gets its own folder, installed program and server. A test typically scripts the manifest and
 * package replies, runs check() and passes the offered id to download_and_install(). It then
 * compares the executable's bytes, its mode and the number of files beside it with what the
 * outcome calls for. The last two tests cover version comparison and endpoint filling without a
 * server.
 */
#include "platform/services/updater_service.hpp"

#include <gio/gio.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "loopback_web_server.hpp"
#include "platform/services/service_error.hpp"
#include "platform/services/update_manifest.hpp"
#include "temporary_folder.hpp"

namespace fabulanos {
namespace {

using testing::LoopbackWebServer;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using testing::TemporaryFolder;

// What the endpoint template in updater_settings() yields for linux, x86_64 and the running
// version 1.9.0. If that template or the version given to the updater changes, this path must
// change too.
constexpr const char* manifest_path = "/update/tovkdev/fabulanos/linux-x86_64/1.9.0";

// Runs a command found through PATH with its output discarded. It throws when the command cannot
// start or exits with an error, so a missing openssl or minisign stops the test instead of leaving
// fixtures half made.
void run_tool(std::vector<std::string> command) {
  // These pointers borrow the buffers of the strings in command, which must stay unchanged until
  // the spawn returns; the null at the end marks the end of the list.
  std::vector<char*> argv;
  argv.reserve(command.size());
  for (auto& part : command) argv.push_back(part.data());
  argv.push_back(nullptr);
  gint status = 0;
  GError* error = nullptr;
  const bool ran = g_spawn_sync(
      nullptr, argv.data(), nullptr,
      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
      nullptr, nullptr, nullptr, &status, &error);
  // The message is copied before the error is freed, because the exception below still needs it.
  const std::string failure = error ? error->message : "";
  if (error) g_error_free(error);
  // A true result says just that the program was started, so its exit status is checked as well.
  if (!ran || !g_spawn_check_wait_status(status, nullptr)) {
    throw std::runtime_error("test tool failed: " + command[0] + " " + failure);
  }
}

// GLib hands over an allocated string, which is copied into the result and then released with
// g_free.
std::string base64(const std::string& text) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(text.data()), text.size());
  std::string result(encoded);
  g_free(encoded);
  return result;
}

// Everything made once for the whole suite with the real tools: a self-signed certificate for
// 127.0.0.1 that only these tests trust, and two minisign keys, the configured one and another.
struct Fixtures {
  // Must stay the first member: the two paths below are built from it, and members are initialised
  // in the order of their declaration.
  TemporaryFolder folder;
  std::filesystem::path certificate = folder.path / "test-only-loopback-cert.pem";
  std::filesystem::path private_key = folder.path / "test-only-loopback-key.pem";

  Fixtures() {
    run_tool({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days",
              "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", private_key.string(),
              "-out", certificate.string()});
    for (const char* name : {"configured", "other"}) {
      // With -W the key pair has no password, so neither this call nor a later signing waits for
      // input.
      run_tool({"minisign", "-G", "-W", "-p", key_file(name, "pub"), "-s", key_file(name, "sec")});
    }
  }

  std::string key_file(const std::string& name, const std::string& kind) const {
    return (folder.path / (name + "." + kind)).string();
  }
  std::string public_key(const std::string& name) const {
    // The whole public key file is encoded, its comment line included, not just the key inside it.
    return base64(TemporaryFolder::contents(key_file(name, "pub")));
  }

  // Base64 of the minisign signature file of `contents` by the named key, as a manifest carries it,
  // with `trusted_comment` signed along.
  std::string signature(const std::string& contents, const std::string& key, const std::string& trusted_comment,
                        bool legacy = false) const {
    // Message and signature have fixed names that the next call writes over, so the signature is
    // read back before returning.
    const auto message = folder.write("to-sign", contents);
    const auto signature = folder.path / "to-sign.minisig";
    std::vector<std::string> command = {
        "minisign",         "-S", "-s",           key_file(key, "sec"), "-m", message.string(), "-x",
        signature.string(), "-t", trusted_comment};
    // The legacy format signs the contents themselves, where the newer one signs their hash.
    if (legacy) command.emplace_back("-l");
    run_tool(command);
    return base64(TemporaryFolder::contents(signature));
  }
};

// Made on first use, so a run of just the version or endpoint tests needs no tools. If the
// constructor throws, the next call tries again.
const Fixtures& fixtures() {
  static const Fixtures made;
  return made;
}

// The trusted comment of a release: what a signature vouches for.
std::string release(const std::string& version, const std::string& platform = "linux-x86_64") {
  // Three fields separated by single spaces, such as "fabulanos 2.0.0 linux-x86_64". The tests
  // below alter them to provoke refusals.
  return "fabulanos " + version + " " + platform;
}

// A release signed by the configured key, as the distribution service serves it.
std::string signed_as(const std::string& package, const std::string& version) {
  return fixtures().signature(package, "configured", release(version));
}

std::string gzipped(const std::string& text) {
  GZlibCompressor* compressor = g_zlib_compressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP, -1);
  // The memory stream reads the bytes of text without copying them, so text has to outlive it, as
  // it does here.
  GInputStream* plain = g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
  GInputStream* compressed = g_converter_input_stream_new(plain, G_CONVERTER(compressor));
  std::string result;
  char piece[16 * 1024];
  gssize read = 0;
  // The loop ends on 0 at the end of the stream or on a negative count for an error, and the check
  // after the clean-up tells the two apart.
  while ((read = g_input_stream_read(compressed, piece, sizeof piece, nullptr, nullptr)) > 0) {
    result.append(piece, static_cast<std::size_t>(read));
  }
  g_object_unref(compressed);
  g_object_unref(plain);
  g_object_unref(compressor);
  if (read < 0) throw std::runtime_error("gzip failed");
  return result;
}

std::string new_program() {
  std::string bytes(200'000, '\0');
  // A fixed pattern with a period of 251 bytes: index 0 gives 0 and index 1 gives 7919 % 251 =
  // 138. It contains zero bytes and non-text values, so a copy that stops at a NUL shows up as a
  // mismatch.
  for (std::size_t index = 0; index < bytes.size(); ++index) bytes[index] = static_cast<char>((index * 7919) % 251);
  return bytes;
}

std::string manifest(const std::string& origin, const std::string& version, const std::string& signature) {
  // The windows entry carries the same signature but points to "/other", for which these tests
  // script no reply, so choosing the wrong platform cannot end in an install.
  return nlohmann::json{{"version", version},
                        {"notes", "Novidades"},
                        {"pub_date", "2026-12-01T10:00:00Z"},
                        {"platforms",
                         {{"windows-x86_64", {{"url", origin + "/other"}, {"signature", signature}}},
                          {"linux-x86_64", {{"url", origin + "/fabulanos-new"}, {"signature", signature}}}}}}
      .dump();
}

std::string updater_settings(const std::string& origin, const std::string& pubkey) {
  // The braces around the single address make it a JSON array of one element.
  return nlohmann::json{{"endpoints", {origin + "/update/tovkdev/fabulanos/{{target}}-{{arch}}/{{current_version}}"}},
                        {"pubkey", pubkey}}
      .dump();
}

class UpdaterServiceTest : public ::testing::Test {
 protected:
  // Declared before executable, whose initialiser writes the installed program into this folder.
  TemporaryFolder folder;
  const std::string installed_program = "#!/bin/sh\necho the installed program\n";
  std::filesystem::path executable = folder.write("fabulanos", installed_program);
  LoopbackWebServer server{fixtures().certificate, fixtures().private_key};

  // A file written through std::ofstream gets no execute bits, so 0750 has to be set by hand. It
  // also lets expect_program() tell a kept mode from the default of a new file.
  void SetUp() override { ASSERT_EQ(chmod(executable.c_str(), 0750), 0); }

  // The distribution service offers `version` with `package` at "/fabulanos-new", signed as given.
  void offer(const std::string& version, const std::string& package, const std::string& signature) {
    server.reply(manifest_path, {200, manifest(server.origin(), version, signature)});
    server.reply("/fabulanos-new", {200, package});
  }

  UpdaterService updater(const std::string& pubkey = fixtures().public_key("configured"), UpdaterLimits limits = {}) {
    // The last argument has the service accept the suite's self-signed certificate. The braces
    // construct the service directly in the caller's object, without a copy or a move.
    return {updater_settings(server.origin(), pubkey), "1.9.0", executable, limits, fixtures().certificate};
  }
  // Lets a test change the limits and keep the configured key.
  UpdaterService updater(UpdaterLimits limits) { return updater(fixtures().public_key("configured"), limits); }

  // Offers the update and installs it; the installation's failure, or "" when it installed.
  std::string install_failure(UpdaterService& service) {
    // A missing offer is reported as text too, so it cannot pass for a successful install.
    // Exceptions other than ServiceError go through and fail the test.
    try {
      const auto offered = service.check();
      if (!offered) return "nothing offered";
      service.download_and_install(offered->id);
      return "";
    } catch (const ServiceError& error) {
      return error.what();
    }
  }

  // The executable holds `contents` with its mode kept, and no half-written file is left beside it.
  void expect_program(const std::string& contents) const {
    const auto installed = TemporaryFolder::contents(executable);
    // Compared inside EXPECT_TRUE so that a mismatch prints a size and not 200,000 binary bytes.
    EXPECT_TRUE(installed == contents) << "the executable holds " << installed.size() << " other bytes";
    struct stat status {};
    ASSERT_EQ(stat(executable.c_str(), &status), 0);
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0750u);
    // One entry means the executable alone; a leftover temporary file would make it two. A test
    // that puts other files in the folder therefore cannot use this helper.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1);
  }
  void expect_installed_program_untouched() const { expect_program(installed_program); }

  // An installation meant to fail with `expected` ("" when it should succeed) did so and left the
  // executable as it should.
  void expect_installation(const std::string& failure, const char* expected, const std::string& package) const {
    // The empty text needs its own branch: find("") succeeds on any string, so the other branch
    // would accept whatever failure came.
    if (*expected == '\0') {
      EXPECT_EQ(failure, "");
      expect_program(package);
    } else {
      EXPECT_NE(failure.find(expected), std::string::npos) << failure;
      expect_installed_program_untouched();
    }
  }
};

TEST_F(UpdaterServiceTest, InstallsANewerSignedPackageKeepingTheProgramsMode) {
  for (const bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy signature" : "pre-hashed signature");
    // Both rounds install over the same executable, so the second package gets a suffix to show
    // that it really replaced the first.
    const std::string package = new_program() + (legacy ? "legacy" : "");
    // 1.10.0 is above 1.9.0 by number but below it as text, so a plain string comparison would
    // offer nothing here.
    offer("1.10.0", package, fixtures().signature(package, "configured", release("1.10.0"), legacy));
    // The updater is told that it runs 1.9.0 whatever the executable holds, so 1.10.0 is still
    // newer in the second round.
    auto service = updater();

    const auto offered = service.check();
    ASSERT_TRUE(offered.has_value());
    EXPECT_EQ(offered->version, "1.10.0");
    EXPECT_EQ(offered->current_version, "1.9.0");
    EXPECT_EQ(offered->body, "Novidades");
    EXPECT_EQ(offered->date, "2026-12-01T10:00:00Z");
    // The manifest is the last thing requested so far: checking does not fetch the package.
    EXPECT_EQ(server.requested_paths().back(), manifest_path);

    service.download_and_install(offered->id);
    expect_program(package);
  }
}

TEST_F(UpdaterServiceTest, RefusesAPackageWhoseSignatureDoesNotHoldAndKeepsTheInstalledProgram) {
  const std::string package = new_program();
  // The signatures that minisign makes here name release 2.0.0, the version offered, so those rows
  // fail on the key or the contents and not on the version. The truncated row serves 100,000 bytes
  // against a signature over 200,000.
  const struct Case {
    const char* name;
    std::string served;
    std::string signature;
    const char* error;
  } cases[] = {
      {"signature of other contents", package, signed_as(package + "x", "2.0.0"), "does not match its contents"},
      {"signature by another key", package, fixtures().signature(package, "other", release("2.0.0")),
       "signed with another key"},
      {"truncated download", package.substr(0, package.size() / 2), signed_as(package, "2.0.0"),
       "does not match its contents"},
      {"no signature", package, "", "has no `signature`"},
      {"signature that is not minisign", package, base64("untrusted comment: x\nnot a signature\n"),
       "not a minisign signature"},
  };
  for (const auto& refused : cases) {
    SCOPED_TRACE(refused.name);
    offer("2.0.0", refused.served, refused.signature);
    auto service = updater();
    // Both calls are inside the try, so a row passes whichever of them refuses, as long as the
    // message fits.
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
  // The texts run from something that is not JSON to JSON of the wrong shape: an array, an object
  // without platforms, a number as the address and a version without digits.
  for (const std::string text : {"<html>not json</html>", "[1, 2]", R"({"version": "2.0.0"})",
                                 R"({"version": "2.0.0", "platforms": {"linux-x86_64": {"url": 7}}})",
                                 R"({"version": "two", "platforms": {}})"}) {
    SCOPED_TRACE(text);
    server.reply(manifest_path, {200, text});
    auto service = updater();
    // A broken manifest must be an error, because an empty result would read as "no update".
    EXPECT_THROW(service.check(), ServiceError);
    expect_installed_program_untouched();
  }
}

TEST_F(UpdaterServiceTest, OffersNothingWhenNothingNewerIsServed) {
  const std::string package = new_program();
  // The same version, a lower one and a pre-release of the running one, which ranks below it. The
  // packages are properly signed, so the version is the reason that nothing is offered.
  for (const std::string version : {"1.9.0", "1.8.9", "1.9.0-beta"}) {
    SCOPED_TRACE(version);
    offer(version, package, signed_as(package, version));
    EXPECT_FALSE(updater().check().has_value());
  }
  // A 204 answer has no manifest to parse and means that there is no update, so it must not throw.
  server.reply(manifest_path, {204, ""});
  EXPECT_FALSE(updater().check().has_value());
  expect_installed_program_untouched();
}

TEST_F(UpdaterServiceTest, WithoutAConfiguredKeyNothingIsOfferedOrFetched) {
  const std::string package = new_program();
  offer("2.0.0", package, signed_as(package, "2.0.0"));
  auto service = updater("");
  EXPECT_THROW(service.check(), ServiceError);
  // This service has offered nothing, so the id is arbitrary.
  EXPECT_THROW(service.download_and_install(1), ServiceError);
  // The refusal comes before any network use: not even the manifest was requested.
  EXPECT_TRUE(server.requested_paths().empty());
  expect_installed_program_untouched();
}

TEST_F(UpdaterServiceTest, DoesNotTrustTheTestCertificateUnlessTold) {
  const std::string package = new_program();
  offer("2.0.0", package, signed_as(package, "2.0.0"));
  // Built without updater(), which would pass the certificate along. Settings, version and replies
  // are like those that succeed elsewhere, which leaves the TLS check to make this fail.
  UpdaterService service(updater_settings(server.origin(), fixtures().public_key("configured")), "1.9.0", executable);
  EXPECT_THROW(service.check(), ServiceError);
}

TEST_F(UpdaterServiceTest, FollowsRedirectsOnlyToHttpsAddresses) {
  const std::string package = new_program();
  const std::string signature = signed_as(package, "2.0.0");
  const auto plain = LoopbackWebServer::plain_http();
  // Both sites serve a good manifest and package, so wrongly following a redirect to http would
  // lead to a successful install and not to some unrelated error.
  for (auto* site : {&server, plain.get()}) {
    site->reply("/moved-manifest", {200, manifest(server.origin(), "2.0.0", signature)});
    site->reply("/moved-package", {200, package});
  }
  const auto redirect = [](const std::string& to) { return LoopbackWebServer::Reply{302, "", {{"Location", to}}}; };
  // A target without an origin, such as "/moved-once", stays on the https server. In the endless
  // case "/fabulanos-new" redirects to itself, so nothing but a bound on the redirects ends it.
  const struct Case {
    const char* name;
    LoopbackWebServer::Reply manifest;
    LoopbackWebServer::Reply package;
    const char* failure;  // "" when it installs
  } cases[] = {
      {"manifest moved to http", redirect(plain->origin() + "/moved-manifest"), {200, package}, "not an https address"},
      {"package moved to http",
       {200, manifest(server.origin(), "2.0.0", signature)},
       redirect(plain->origin() + "/moved-package"),
       "not an https address"},
      {"package moved to http on the second hop",
       {200, manifest(server.origin(), "2.0.0", signature)},
       redirect("/moved-once"),
       "not an https address"},
      {"redirected for ever",
       {200, manifest(server.origin(), "2.0.0", signature)},
       redirect("/fabulanos-new"),
       "redirected too often"},
      {"both moved within https", redirect("/moved-manifest"), redirect(server.origin() + "/moved-package"), ""},
  };
  // The package goes from https to https here and to plain http on the next hop, so checking just
  // the first redirect would miss it.
  server.reply("/moved-once", redirect(plain->origin() + "/moved-package"));
  // The one case that installs has to stay last: after it the executable holds the package, and a
  // refused case would no longer find the original program.
  for (const auto& moved : cases) {
    SCOPED_TRACE(moved.name);
    server.reply(manifest_path, moved.manifest);
    server.reply("/fabulanos-new", moved.package);
    auto service = updater();
    expect_installation(install_failure(service), moved.failure, package);
  }
  // Nothing was ever read over plain http.
  EXPECT_TRUE(plain->requested_paths().empty());
}

TEST_F(UpdaterServiceTest, InstallsOnlyWhatTheSignatureVouchesFor) {
  const std::string package = new_program();
  // The signatures are valid in these rows, and what varies is the signed comment or the offered
  // version. In the first, a manifest claiming 9.9.9 cannot pass off a package signed as 1.0.0.
  // "2.0" ranks equal to "2.0.0" as a version but is refused, since the text has to match.
  const struct Case {
    const char* name;
    const char* offered;
    std::string trusted_comment;
    const char* failure;  // "" when it installs
  } cases[] = {
      {"an old release behind a newer manifest version", "9.9.9", release("1.0.0"), "signed as version 1.0.0"},
      {"the running release behind a newer manifest version", "2.0.0", release("1.9.0"), "signed as version 1.9.0"},
      {"a release for another platform", "2.0.0", release("2.0.0", "windows-x86_64"), "another platform"},
      {"no release named", "2.0.0", "timestamp:1765000000\tfile:fabulanos", "does not name a release"},
      {"another product", "2.0.0", "other 2.0.0 linux-x86_64", "does not name a release"},
      {"a field too many", "2.0.0", release("2.0.0") + " beta", "does not name a release"},
      {"the version written otherwise", "2.0.0", release("2.0"), "signed as version 2.0, not 2.0.0"},
      {"the offered release", "2.0.0", release("2.0.0"), ""},
  };
  // As with the redirects, the row that installs comes last, so the refused ones still find the
  // original program.
  for (const auto& signed_release : cases) {
    SCOPED_TRACE(signed_release.name);
    offer(signed_release.offered, package, fixtures().signature(package, "configured", signed_release.trusted_comment));
    auto service = updater();
    expect_installation(install_failure(service), signed_release.failure, package);
    // A refusal comes before the package is fetched.
    if (*signed_release.failure != '\0') {
      // The rows share one server and its list of requests, so the last entry is what shows that
      // this row stopped at the manifest.
      EXPECT_EQ(server.requested_paths().back(), manifest_path);
    }
  }
}

TEST_F(UpdaterServiceTest, ReadsCompressedAnswers) {
  const std::string package = new_program();
  const std::vector<std::pair<std::string, std::string>> gzip = {{"Content-Encoding", "gzip"}};
  server.reply(manifest_path, {200, gzipped(manifest(server.origin(), "2.0.0", signed_as(package, "2.0.0"))), gzip});
  // The signature covers the plain package while gzip bytes are sent, so the install succeeds only
  // if the answer is unpacked before it is verified and written.
  server.reply("/fabulanos-new", {200, gzipped(package), gzip});
  auto service = updater();
  expect_installation(install_failure(service), "", package);
}

TEST_F(UpdaterServiceTest, RefusesAnswersOverTheirLimitsWithoutKeepingThem) {
  const std::string package = new_program();
  const std::string signature = signed_as(package, "2.0.0");
  // An endless manifest, sent as fast as it goes.
  server.reply(manifest_path, {200, std::string(16 * 1024, ' '), {}, LoopbackWebServer::Trickle{16 * 1024, 0ms, true}});
  const auto started = Clock::now();
  try {
    // No limits are passed, so the 65536 bytes expected below are the default for a manifest.
    updater().check();
    ADD_FAILURE() << "an endless manifest was read";
  } catch (const ServiceError& error) {
    EXPECT_NE(std::string(error.what()).find("larger than 65536 bytes"), std::string::npos) << error.what();
  }
  EXPECT_LT(Clock::now() - started, 5s);

  // One byte less than the package, 199,999 against 200,000, so the refusal is tested right at the
  // edge.
  const UpdaterLimits small{.package_bytes = package.size() - 1};
  // The size comes to light in three ways: from the announced length, by counting as pieces of
  // 4096 bytes arrive, and by counting what gzip unpacks to. The compressed body is itself far
  // below the limit, so counting received bytes alone would let it through.
  const struct Case {
    const char* name;
    LoopbackWebServer::Reply package;
  } cases[] = {
      {"length announced", {200, package}},
      {"length found out while reading", {200, package, {}, LoopbackWebServer::Trickle{4096, 0ms, false}}},
      {"compressed", {200, gzipped(package), {{"Content-Encoding", "gzip"}}}},
  };
  for (const auto& too_large : cases) {
    SCOPED_TRACE(too_large.name);
    server.reply(manifest_path, {200, manifest(server.origin(), "2.0.0", signature)});
    server.reply("/fabulanos-new", too_large.package);
    auto service = updater(small);
    const auto refusal = "larger than " + std::to_string(package.size() - 1) + " bytes";
    expect_installation(install_failure(service), refusal.c_str(), package);
  }
}

TEST_F(UpdaterServiceTest, GivesUpAnAnswerThatTricklesInPastItsDeadline) {
  const std::string package = new_program();
  // At one byte every 50 ms the package would take about 10,000 seconds. The gaps are much shorter
  // than the 600 ms deadline, so a timeout that restarted with each byte would not fire; the
  // deadline has to cover the whole answer.
  const LoopbackWebServer::Trickle byte_by_byte{1, 50ms, false};

  server.reply(manifest_path, {200, manifest(server.origin(), "2.0.0", signed_as(package, "2.0.0")), {}, byte_by_byte});
  auto started = Clock::now();
  try {
    updater(UpdaterLimits{.check_deadline = 600ms}).check();
    ADD_FAILURE() << "the trickling manifest was waited for";
  } catch (const ServiceError& error) {
    EXPECT_NE(std::string(error.what()).find("took longer than 600 ms"), std::string::npos) << error.what();
  }
  EXPECT_LT(Clock::now() - started, 3s);

  offer("2.0.0", package, signed_as(package, "2.0.0"));
  // Replaces the prompt reply that offer() set up, so the manifest arrives at once and the package
  // alone trickles.
  server.reply("/fabulanos-new", {200, package, {}, byte_by_byte});
  auto service = updater(UpdaterLimits{.download_deadline = 600ms});
  const auto offered = service.check();
  ASSERT_TRUE(offered.has_value());
  // Restarted here so that the time taken by the check does not count against the download.
  started = Clock::now();
  EXPECT_THROW(service.download_and_install(offered->id), ServiceError);
  EXPECT_LT(Clock::now() - started, 3s);
  expect_installed_program_untouched();
}

TEST_F(UpdaterServiceTest, CancelledRequestsEndAtOnceAndLaterOnesDoNotStart) {
  // At about 20 bytes a second without end, the answer neither finishes nor nears the size limit
  // during the test, which leaves cancelling to end it.
  server.reply(manifest_path, {200, std::string(1000, ' '), {}, LoopbackWebServer::Trickle{1, 50ms, true}});
  auto service = updater();
  std::string failure;
  Clock::time_point ended;
  // check() blocks, so it runs on a thread of its own. That thread writes failure and ended, and
  // they are read after join(), which keeps the accesses in order.
  std::thread waiting([&] {
    try {
      service.check();
    } catch (const ServiceError& error) {
      failure = error.what();
    }
    ended = Clock::now();
  });
  // Let the request get under way; its deadline is a minute off.
  while (server.requested_paths().empty()) std::this_thread::sleep_for(10ms);
  // The pause gives the answer time to start, so that cancelling interrupts a read in progress.
  std::this_thread::sleep_for(200ms);
  const auto cancelled = Clock::now();
  service.cancel_network_requests();
  waiting.join();
  EXPECT_LT(ended - cancelled, 1s);
  EXPECT_NE(failure.find("was cancelled"), std::string::npos) << failure;

  // Cancelling lasts: a later check on the same service must throw without another request
  // reaching the server.
  const auto asked = server.requested_paths().size();
  EXPECT_THROW(service.check(), ServiceError);
  EXPECT_EQ(server.requested_paths().size(), asked);
}

TEST_F(UpdaterServiceTest, RemovesWhatAKilledInstallLeftBesideTheProgramAtStart) {
  // The name an install uses is a dot, the program's name, ".update-" and six characters. The
  // names in the next list each miss one part of that; Ab3xY90, for example, has seven.
  const auto left = folder.write(".fabulanos.update-Ab3xY9", std::string(54, 'x'));
  // The braces make this a std::initializer_list, whose array lives as long as kept itself, so the
  // loop below can still read it.
  const auto kept = {
      folder.write(".fabulanos.update-Ab3xY90", "not a name an install makes"),
      folder.write(".other.update-Ab3xY9", "another program's"),
      folder.write("fabulanos.update-Ab3xY9", "not hidden"),
  };
  // An install still running in another process holds its file locked.
  const auto running = folder.write(".fabulanos.update-Run123", "being written");
  const int held = open(running.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  // A flock lock belongs to the opened file, not to the process, so this one conflicts with a lock
  // the updater tries through its own open and can stand in for another process.
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  // Constructing the service is enough to trigger the clean-up; the object is dropped at once.
  updater();
  EXPECT_FALSE(std::filesystem::exists(left));
  for (const auto& file : kept) EXPECT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_TRUE(std::filesystem::exists(running));
  close(held);
  // expect_program() does not fit here, because it wants a single file in the folder and five are
  // left.
  EXPECT_EQ(TemporaryFolder::contents(executable), installed_program);
}

TEST(ReleaseVersions, CompareByTheirNumbersThenPreRelease) {
  // Numeric parts compare by value, so beta.2 comes before beta.11. The two long numbers do not
  // fit in 64 bits and still have to be ordered. "1a" is not a number and therefore ranks above
  // the numeric 2.
  const struct {
    const char* left;
    const char* right;
    int order;
  } cases[] = {
      {"1.10.0", "1.9.0", 1},
      {"1.9.0", "1.9.0", 0},
      {"v2.0.0", "1.9.9", 1},
      {"1.9", "1.9.0", 0},
      {"1.9.0-beta", "1.9.0", -1},
      {"1.9.1-beta", "1.9.0", 1},
      {"1.9.0+build.7", "1.9.0", 0},
      // Pre-releases, in the order of semantic versioning's own example, and numbers by value.
      {"1.0.0-alpha", "1.0.0-alpha.1", -1},
      {"1.0.0-alpha.1", "1.0.0-alpha.beta", -1},
      {"1.0.0-alpha.beta", "1.0.0-beta", -1},
      {"1.0.0-beta", "1.0.0-beta.2", -1},
      {"1.0.0-beta.2", "1.0.0-beta.11", -1},
      {"1.0.0-beta.11", "1.0.0-rc.1", -1},
      {"1.0.0-rc.1", "1.0.0", -1},
      {"2.0.0-beta.10", "2.0.0-beta.9", 1},
      {"2.0.0-rc.1", "2.0.0-rc.1", 0},
      {"2.0.0-rc.1+b", "2.0.0-rc.1", 0},
      {"2.0.0-99999999999999999999999", "2.0.0-100000000000000000000000", -1},
      {"2.0.0-1a", "2.0.0-2", 1},
  };
  for (const auto& check : cases) {
    SCOPED_TRACE(std::string(check.left) + " vs " + check.right);
    const int order = compare_release_versions(check.left, check.right);
    // Reduces the result to -1, 0 or 1, so the comparison may return any positive or negative
    // number.
    EXPECT_EQ((order > 0) - (order < 0), check.order);
  }
  // No number at all, an empty pre-release, an empty part between two dots and a character that
  // pre-releases do not allow.
  for (const char* not_a_version : {"two", "1.0.0-", "1.0.0-beta..1", "1.0.0-beta!"}) {
    EXPECT_THROW(compare_release_versions(not_a_version, "1.0.0"), ServiceError) << not_a_version;
  }
}

TEST(UpdateEndpoint, FillsEveryPlaceholder) {
  // {{current_version}} occurs twice, so a replacement that stopped after the first match would be
  // noticed.
  EXPECT_EQ(
      fill_update_endpoint("https://u.example/update/{{target}}-{{arch}}/{{current_version}}?v={{current_version}}",
                           "linux", "x86_64", "1.9.0"),
      "https://u.example/update/linux-x86_64/1.9.0?v=1.9.0");
}

}  // namespace
}  // namespace fabulanos
