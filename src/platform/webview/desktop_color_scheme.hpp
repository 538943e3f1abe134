#pragma once

#include <gio/gio.h>

namespace fabulanos {

// Follows the desktop's light or dark preference (the settings portal's "color-scheme") by setting
// GTK's prefer-dark-theme, which the web view turns into `prefers-color-scheme`. Without a session
// bus or a portal nothing changes and the web view keeps GTK's own default. UI thread only.
class DesktopColorScheme {
 public:
  DesktopColorScheme();
  ~DesktopColorScheme();
  DesktopColorScheme(const DesktopColorScheme&) = delete;
  DesktopColorScheme& operator=(const DesktopColorScheme&) = delete;

 private:
  static void on_setting_changed(GDBusProxy* proxy, gchar* sender, gchar* signal, GVariant* parameters, gpointer self);
  void apply(GVariant* value);

  GDBusProxy* portal_ = nullptr;
  gulong signal_handler_ = 0;
};

}  // namespace fabulanos
