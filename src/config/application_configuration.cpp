/*
 * Assembles the host's whole configuration in memory from literals and the build settings. Both
 * security policies are built from the same pair of hosts and stored side by side, so the choice
 * between them is left to the caller. Updater settings travel as JSON text, added only when the
 * build enables them.
 */
#include "config/application_configuration.hpp"

#include <nlohmann/json.hpp>

#include "config/build_settings.hpp"

namespace fabulanos {
namespace {

// {{target}}, {{arch}} and {{current_version}} are filled in by the updater service.
std::string updater_settings_json() {
  // The outer list holds pairs that start with a string, so it becomes an object; the one-string
  // list under "endpoints" stays an array.
  const nlohmann::json settings = {
      {"endpoints",
       {"https://" + std::string(build_settings::update_host) +
        "/update/tovkdev/fabulanos/{{target}}-{{arch}}/{{current_version}}"}},
      {"pubkey", build_settings::update_pubkey},
  };
  return settings.dump();
}

}  // namespace

ApplicationConfiguration application_configuration() {
  const PolicyHosts hosts{.usage_host = build_settings::usage_host, .site_host = build_settings::site_host};
  ApplicationConfiguration configuration{
      .product_name = "Fabulanos",
      .identifier = "dev.tovk.fabulanos",
      .window =
          {
              .label = "main",
              .title = "Fabulanos",
              .url = "index.html",
              .width = 800,
              .height = 600,
              .min_width = 360,
              .min_height = 500,
              .maximized = true,
              .create = true,
          },
      .production_policy = production_policy(hosts),
      .development_policy = development_policy(hosts),
      .bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                       "icons/icon.ico"},
      .plugins = {},
  };
  // Outside a template the untaken branch is still compiled, so the updater settings must exist in
  // every build.
  if constexpr (build_settings::with_updater) {
    configuration.plugins.emplace("updater", updater_settings_json());
  }
  return configuration;
}

}  // namespace fabulanos
