/*
 * Checks the way from a request path to the answer for the web view, using a small hand-made table
 * instead of the generated one. A request is resolved to a table row, its brotli body is
 * decompressed, and a page also gets its nonces filled in and a policy header that names them and
 * the script hashes. The nonce source is passed in as a function, so tests can count the draws or
 * forbid them.
 */
#include "assets/serve_asset.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "assets/asset_error.hpp"

namespace fabulanos {
namespace {

std::vector<std::uint8_t> brotli(std::string_view text) {
  // The buffer starts at the largest size the encoder may need. The encoder then stores the real
  // length in size, and the buffer is cut to it.
  std::vector<std::uint8_t> output(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  std::size_t size = output.size();
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                        reinterpret_cast<const std::uint8_t*>(text.data()), &size, output.data());
  output.resize(size);
  return output;
}

const std::string entry_page = "<!doctype html><title>entry</title>";
// One style placeholder stands between two script placeholders, so the order in which nonces are
// drawn shows in the filled page.
const std::string nonce_page =
    "<script nonce=\"__FABULANOS_SCRIPT_NONCE__\"></script><style nonce=\"__FABULANOS_STYLE_NONCE__\"></style>"
    "<script nonce=\"__FABULANOS_SCRIPT_NONCE__\"></script>";

// A small table in the shape the generator writes: sorted by path, brotli bodies.
struct Fixture {
  std::vector<std::uint8_t> about = brotli("about page");
  std::vector<std::uint8_t> script = brotli("console.log(1)");
  std::vector<std::uint8_t> spaced = brotli("body{}");
  std::vector<std::uint8_t> guide = brotli("guide");
  std::vector<std::uint8_t> entry = brotli(entry_page);
  std::vector<std::uint8_t> nonces = brotli(nonce_page);
  std::array<EmbeddedAsset, 6> assets{{
      {"/about.html", about},
      {"/assets/a b.css", spaced},
      {"/assets/index-AbCd1234.js", script},
      {"/guide/index.html", guide},
      {"/index.html", entry},
      {"/nonces.html", nonces},
  }};
  // These hashes go to every page, while about_hashes below belongs to `/about.html` alone.
  std::array<std::string_view, 1> hashes{"'sha256-S'"};
  std::array<std::string_view, 1> about_hashes{"'sha256-P'"};
  std::array<PageScriptHashes, 1> pages{{{"/about.html", about_hashes}}};
  // The table is built from the arrays above, and those from the byte vectors above them, so the
  // order of the members matters.
  AssetTable table{assets, hashes, pages};
};

const SecurityPolicy policy{{{"script-src", {"'self'"}}, {"style-src", {"'self'"}}}};

std::string never_a_nonce() {
  // The failure is recorded without stopping, and a value is still returned so that serve_asset()
  // can finish.
  ADD_FAILURE() << "a nonce was drawn for a page without placeholders";
  return "0";
}

struct ServingCase {
  const char* request;
  const char* served;
};

// A request may leave out `.html` or `/index.html`, carry a trailing slash, or be percent-encoded.
// `/assets/a%20b.css/` loses its slash and `%20` becomes a space, which gives the row `/assets/a
// b.css`. Whatever matches no row gets the entry page, and so does the cut escape in
// `/assets/a%2`.
const ServingCase serving_cases[] = {
    {"/", "/index.html"},
    {"", "/index.html"},
    {"/index.html", "/index.html"},
    {"/assets/index-AbCd1234.js", "/assets/index-AbCd1234.js"},
    {"/assets/index-AbCd1234.js/", "/assets/index-AbCd1234.js"},
    {"/about", "/about.html"},
    {"/guide", "/guide/index.html"},
    {"/guide/", "/guide/index.html"},
    {"/assets/a%20b.css/", "/assets/a b.css"},
    {"/assets/a%20b.css", "/assets/a b.css"},
    {"/%61bout", "/about.html"},
    {"/no/such/file.js", "/index.html"},
    {"/assets/", "/index.html"},
    {"/assets/a%2", "/index.html"},
};

TEST(ServeAsset, ResolvesRequestPaths) {
  const Fixture fixture;
  for (const ServingCase& row : serving_cases) {
    EXPECT_EQ(serve_asset(fixture.table, policy, row.request, never_a_nonce).path, row.served)
        << "request \"" << row.request << "\"";
  }
}

TEST(ServeAsset, ServesTheDecompressedBytesWithTheirType) {
  const Fixture fixture;
  const ServedAsset script = serve_asset(fixture.table, policy, "/assets/index-AbCd1234.js", never_a_nonce);
  EXPECT_EQ(script.body, "console.log(1)");
  EXPECT_EQ(script.mime_type, "text/javascript");
  EXPECT_FALSE(script.content_security_policy) << "only pages carry the policy";

  const ServedAsset style = serve_asset(fixture.table, policy, "/assets/a%20b.css/", never_a_nonce);
  EXPECT_EQ(style.body, "body{}");
  EXPECT_EQ(style.mime_type, "text/css");
}

TEST(ServeAsset, PagesCarryThePolicyWithTheirHashes) {
  const Fixture fixture;
  // An unknown path gets the entry page's body and policy too, not just its name.
  const ServedAsset entry = serve_asset(fixture.table, policy, "/unknown", never_a_nonce);
  EXPECT_EQ(entry.body, entry_page);
  EXPECT_EQ(entry.mime_type, "text/html");
  EXPECT_EQ(entry.content_security_policy, "script-src 'self' 'sha256-S'; style-src 'self'");

  const ServedAsset about = serve_asset(fixture.table, policy, "/about", never_a_nonce);
  // The hashes shared by all pages come before the page's own.
  EXPECT_EQ(about.content_security_policy, "script-src 'self' 'sha256-S' 'sha256-P'; style-src 'self'");
}

TEST(ServeAsset, FillsEachNoncePlaceholderWithAFreshNonce) {
  const Fixture fixture;
  int drawn = 0;
  const ServedAsset page =
      serve_asset(fixture.table, policy, "/nonces.html", [&] { return std::to_string(++drawn * 111); });
  EXPECT_EQ(page.body, "<script nonce=\"111\"></script><style nonce=\"333\"></style><script nonce=\"222\"></script>");
  EXPECT_EQ(page.content_security_policy,
            "script-src 'self' 'nonce-111' 'nonce-222' 'sha256-S'; style-src 'self' 'nonce-333'");
}

TEST(ServeAsset, RandomNoncesDiffer) {
  const std::string first = random_nonce();
  EXPECT_FALSE(first.empty());
  // The nonce is made of decimal digits only, so it needs no escaping in an HTML attribute or in
  // the header.
  EXPECT_EQ(first.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_NE(first, random_nonce());
}

TEST(ServeAsset, FailsWithoutAMatchOrOnCorruptBytes) {
  const std::vector<std::uint8_t> garbage{0x1b, 0xff, 0x00, 0x42};
  const std::vector<std::uint8_t> whole = brotli("a longer text that is cut short");
  // The first half of a valid stream is correct up to its end, so the error must come from the
  // missing rest and not from a bad byte.
  const std::vector<std::uint8_t> truncated(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
  const std::array<EmbeddedAsset, 2> assets{{{"/broken.js", garbage}, {"/cut.js", truncated}}};
  const AssetTable table{assets, {}, {}};

  EXPECT_THROW(serve_asset(table, policy, "/broken.js", never_a_nonce), AssetError);
  EXPECT_THROW(serve_asset(table, policy, "/cut.js", never_a_nonce), AssetError);
  // This table has no `/index.html`, so the fallback finds nothing and the request fails with the
  // same error type.
  EXPECT_THROW(serve_asset(table, policy, "/", never_a_nonce), AssetError) << "no entry page to fall back to";
}

}  // namespace
}  // namespace fabulanos
