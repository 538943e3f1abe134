// Checks the table generated from the real front-end build, as the web view gets it.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "assets/asset_table.hpp"
#include "assets/brotli_stream.hpp"
#include "assets/script_hash.hpp"
#include "assets/serve_asset.hpp"
#include "config/application_configuration.hpp"

namespace fabulanos {
namespace {

TEST(EmbeddedAssets, EveryScriptIsHashed) {
  std::set<std::string> expected;
  for (const EmbeddedAsset& asset : embedded_assets().assets()) {
    // The hash is taken over the decompressed text, because a browser hashes the script it runs
    // and not the stored brotli bytes.
    if (asset.path.ends_with(".js")) expected.insert(script_hash_source(decompress_brotli(asset.compressed)));
  }

  const auto hashes = embedded_assets().script_hashes();
  ASSERT_FALSE(hashes.empty());
  // Comparing as sets leaves order and repeats aside, but a missing hash or one without a script
  // fails.
  EXPECT_EQ(std::set<std::string>(hashes.begin(), hashes.end()), expected);
  // 53 characters are the opening quote and `sha256-` (8), the Base64 form of 32 bytes (44) and
  // the closing quote (1).
  for (std::string_view hash : hashes) EXPECT_EQ(hash.size(), 53u) << hash;
}

TEST(EmbeddedAssets, NamesUnderAssetsCarryAContentHash) {
  // Matches a name such as `/assets/index-AbCd1234.js`: eight hash characters before the
  // extension, and no further directory below `/assets/`.
  const std::regex hashed_name(R"(/assets/[^/]+-[A-Za-z0-9_-]{8}\.[a-z0-9]+)");
  for (const EmbeddedAsset& asset : embedded_assets().assets()) {
    if (asset.path.starts_with("/assets/")) {
      EXPECT_TRUE(std::regex_match(std::string(asset.path), hashed_name)) << asset.path;
    } else {
      EXPECT_TRUE(asset.path == "/index.html" || asset.path == "/icon.svg") << asset.path;
    }
  }
}

TEST(EmbeddedAssets, EntryPagePolicyHasTheScriptHashesAndNoNonce) {
  const SecurityPolicy& production = application_configuration().production_policy;
  const ServedAsset entry = serve_asset(embedded_assets(), production, "/");
  ASSERT_EQ(entry.path, "/index.html");
  ASSERT_TRUE(entry.content_security_policy);

  std::string script_src = "script-src 'self'";
  // The hashes are appended in table order, so the header must list them in that same order.
  for (std::string_view hash : embedded_assets().script_hashes()) script_src += " " + std::string(hash);
  std::string expected = production.text();
  // If the production policy had no `script-src 'self'`, find() would return npos and replace()
  // would throw, failing the test.
  expected.replace(expected.find("script-src 'self'"), std::string_view("script-src 'self'").size(), script_src);
  EXPECT_EQ(*entry.content_security_policy, expected);
  EXPECT_EQ(entry.content_security_policy->find("'nonce-"), std::string::npos);
  // Browsers ignore 'unsafe-inline' in a directive that also holds a nonce or hash, so style-src
  // must stay exactly as configured.
  EXPECT_NE(entry.content_security_policy->find("style-src 'self' 'unsafe-inline';"), std::string::npos);
}

TEST(EmbeddedAssets, EntryPageHoldsOnlyTheRootAndLoadsItsModulesFromAssets) {
  const std::string page = serve_asset(embedded_assets(), application_configuration().production_policy, "/").body;
  EXPECT_NE(page.find("<html lang=\"pt-BR\">"), std::string::npos);
  EXPECT_NE(page.find("<meta charset=\"UTF-8\" />"), std::string::npos);
  EXPECT_NE(page.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\" />"),
            std::string::npos);
  EXPECT_NE(page.find("<title>Fabulanos</title>"), std::string::npos);
  EXPECT_NE(page.find("<link rel=\"icon\" type=\"image/svg+xml\" href=\"/icon.svg\" />"), std::string::npos);
  EXPECT_TRUE(std::regex_search(page, std::regex(R"(<body>\s*<div id="root"></div>\s*</body>)")));

  // The backslash before the second quote keeps `)` and `"` apart; side by side they would end the
  // raw string early.
  const std::regex module_script(R"(<script type="module" crossorigin src="(/assets/index-[^"]+\.js)\"></script>)");
  std::smatch entry_module;
  ASSERT_TRUE(std::regex_search(page, entry_module, module_script));
  // The script path captured from the page must be a row of the table, or the page would load
  // without its entry module.
  EXPECT_TRUE(embedded_assets().find(entry_module[1].str()) != nullptr) << entry_module[1];
  EXPECT_TRUE(embedded_assets().find("/icon.svg") != nullptr);
}

}  // namespace
}  // namespace fabulanos
