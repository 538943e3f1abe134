#pragma once

#include "assets/asset_table.hpp"
#include "config/application_configuration.hpp"
#include "config/package_information.hpp"
#include "config/window_icon.hpp"

namespace fabulanos {

// Everything compiled into the host, built once at start-up and only read afterwards.
struct ApplicationContext {
  ApplicationConfiguration configuration;
  PackageInformation package;
  WindowIcon default_window_icon;
  const AssetTable* assets = nullptr;
};

// Builds the context from the compiled-in configuration and the embedded front end.
ApplicationContext build_context();

}  // namespace fabulanos
