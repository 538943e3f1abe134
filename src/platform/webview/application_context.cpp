/*
 * Gathers the compiled-in values into one struct; the asset table is only pointed to, not copied.
 */
#include "platform/webview/application_context.hpp"

namespace fabulanos {

ApplicationContext build_context() {
  return ApplicationContext{
      .configuration = application_configuration(),
      .package = package_information(),
      .default_window_icon = default_window_icon(),
      .assets = &embedded_assets(),
  };
}

}  // namespace fabulanos
