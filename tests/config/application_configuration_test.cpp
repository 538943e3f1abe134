/*
 * Compares the built-in application configuration with literal values: the main window, the
 * production and development content security policies, the updater entry and the default icon.
 * Host names, the public key and the updater switch are read from build_settings, so the expected
 * strings follow the hosts the build was given, while their order and punctuation are fixed here.
 */
#include "config/application_configuration.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "config/build_settings.hpp"
#include "config/window_icon.hpp"

namespace fabulanos {
namespace {

std::string https(std::string_view host) { return "https://" + std::string(host); }

TEST(ApplicationConfiguration, DefinesTheMainWindow) {
  const WindowDefinition window = application_configuration().window;
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.title, "Fabulanos");
  EXPECT_EQ(window.url, "index.html");
  EXPECT_EQ(window.width, 800);
  EXPECT_EQ(window.height, 600);
  EXPECT_EQ(window.min_width, 360);
  EXPECT_EQ(window.min_height, 500);
  EXPECT_TRUE(window.maximized);
  EXPECT_TRUE(window.create);
}

TEST(ApplicationConfiguration, ProductionPolicyListsOnlyTheConfiguredOrigins) {
  const ApplicationConfiguration configuration = application_configuration();
  EXPECT_EQ(configuration.production_policy.text(),
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data: blob: asset: http://asset.localhost; font-src 'self' data:; "
            "connect-src 'self' ipc: http://ipc.localhost " +
                https(build_settings::usage_host) + " " + https(build_settings::site_host));
}

TEST(ApplicationConfiguration, DevelopmentPolicyAddsTheDevelopmentServer) {
  const ApplicationConfiguration configuration = application_configuration();
  const std::vector<CspDirective>& production = configuration.production_policy.directives;
  const std::vector<CspDirective>& development = configuration.development_policy.directives;
  // Must stop the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(production.size(), development.size());
  // Stops one short of the end, as the last directive, connect-src, is the one that differs.
  // Adding 1 to i instead of subtracting it from size() keeps an empty list from wrapping the
  // unsigned size.
  for (std::size_t i = 0; i + 1 < production.size(); ++i) {
    EXPECT_EQ(development[i].sources, production[i].sources) << development[i].name;
  }
  EXPECT_EQ(development.back().name, "connect-src");
  // Vector equality fixes the order too: the development server's socket stands after the ipc
  // sources and before the build's hosts.
  EXPECT_EQ(development.back().sources,
            (std::vector<std::string>{"'self'", "ipc:", "http://ipc.localhost", "ws://localhost:1420",
                                      https(build_settings::usage_host), https(build_settings::site_host)}));
}

TEST(ApplicationConfiguration, UpdaterSettingsNameTheUpdateServiceAndKey) {
  const ApplicationConfiguration configuration = application_configuration();
  // A build without the updater must not carry the entry at all, and at() below would throw for
  // it.
  if (!build_settings::with_updater) {
    EXPECT_FALSE(configuration.plugins.contains("updater"));
    return;
  }
  ASSERT_EQ(configuration.plugins.size(), 1u);
  const nlohmann::json updater = nlohmann::json::parse(configuration.plugins.at("updater"));
  EXPECT_EQ(updater.at("endpoints"),
            nlohmann::json::array({https(build_settings::update_host) +
                                   "/update/tovkdev/fabulanos/{{target}}-{{arch}}/{{current_version}}"}));
  EXPECT_EQ(updater.at("pubkey"), build_settings::update_pubkey);
}

TEST(WindowIcon, IsA32By32RgbaPicture) {
  const WindowIcon icon = default_window_icon();
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  // 32 * 32 pixels of 4 bytes make 4096; the assertion guards the indexing below.
  ASSERT_EQ(icon.rgba.size(), 4096u);
  EXPECT_EQ(icon.rgba[3], 0) << "the corners of the rounded square are transparent";
  // Row 16, column 16 is pixel 528, and its alpha is byte 528 * 4 + 3 = 2115.
  EXPECT_EQ(icon.rgba[(16 * 32 + 16) * 4 + 3], 255) << "the middle is opaque";
}

}  // namespace
}  // namespace fabulanos
