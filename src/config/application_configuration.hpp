#pragma once

#include <map>
#include <string>
#include <vector>

#include "config/security_policy.hpp"
#include "config/window_definition.hpp"

namespace fabulanos {

struct ApplicationConfiguration {
  std::string product_name;
  std::string identifier;  // names the application's directories
  WindowDefinition window;
  SecurityPolicy production_policy;
  SecurityPolicy development_policy;
  // Icon files for packaging, relative to the host's source directory; the build writes them and the
  // program never reads them.
  std::vector<std::string> bundle_icons;
  // Host-service name to that service's settings as JSON text; "updater" is the only entry, and only
  // in builds with the updater.
  std::map<std::string, std::string> plugins;
};

// The configuration compiled into the host, with the hosts and key of the build settings.
ApplicationConfiguration application_configuration();

}  // namespace fabulanos
