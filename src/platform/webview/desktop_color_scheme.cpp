/*
 * Reads the desktop's colour preference once through the settings portal, then follows its change
 * signal; both paths end in apply(), which strips the variant wrapping and writes the GTK setting.
 * A failed connection or read is silently accepted and leaves the setting untouched.
 */
#include "platform/webview/desktop_color_scheme.hpp"

#include <gtk/gtk.h>

#include <cstring>

#include "platform/webview/glib_ptr.hpp"

namespace fabulanos {
namespace {

constexpr const char* appearance_namespace = "org.freedesktop.appearance";
constexpr const char* color_scheme_key = "color-scheme";
// The portal's values: 0 no preference, 1 prefer dark, 2 prefer light.
constexpr guint32 prefer_dark = 1;

// The portal wraps the value in one or two variants depending on its version.
GVariantPtr unwrap(GVariant* value) {
  GVariantPtr current(g_variant_ref(value));
  while (g_variant_is_of_type(current.get(), G_VARIANT_TYPE_VARIANT)) {
    // Each pass takes a reference to the inner value before releasing the outer one; a doubly
    // wrapped 1 needs two passes to reach the plain number.
    current.reset(g_variant_get_variant(current.get()));
  }
  return current;
}

}  // namespace

DesktopColorScheme::DesktopColorScheme() {
  portal_ = g_dbus_proxy_new_for_bus_sync(G_BUS_TYPE_SESSION, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START_AT_CONSTRUCTION,
                                          nullptr, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                          "org.freedesktop.portal.Settings", nullptr, nullptr);
  if (portal_ == nullptr) return;
  // Connected before the first read, so a change in between is not lost, and a failed read still
  // leaves later changes followed.
  signal_handler_ = g_signal_connect(portal_, "g-signal", G_CALLBACK(on_setting_changed), this);
  // Blocks the UI thread for at most about 500 milliseconds.
  const GVariantPtr reply(g_dbus_proxy_call_sync(portal_, "Read",
                                                 g_variant_new("(ss)", appearance_namespace, color_scheme_key),
                                                 G_DBUS_CALL_FLAGS_NONE, 500, nullptr, nullptr));
  if (!reply) return;
  const GVariantPtr value(g_variant_get_child_value(reply.get(), 0));
  apply(value.get());
}

DesktopColorScheme::~DesktopColorScheme() {
  if (portal_ == nullptr) return;
  g_signal_handler_disconnect(portal_, signal_handler_);
  g_object_unref(portal_);
}

void DesktopColorScheme::on_setting_changed(GDBusProxy*, gchar*, gchar* signal, GVariant* parameters, gpointer self) {
  if (std::strcmp(signal, "SettingChanged") != 0) return;
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
  const gchar* name_space = nullptr;
  const gchar* key = nullptr;
  GVariant* raw_value = nullptr;
  // The two strings are borrowed from parameters, but the variant comes with a reference of its
  // own, which value then releases.
  g_variant_get(parameters, "(&s&sv)", &name_space, &key, &raw_value);
  const GVariantPtr value(raw_value);
  if (std::strcmp(name_space, appearance_namespace) == 0 && std::strcmp(key, color_scheme_key) == 0) {
    static_cast<DesktopColorScheme*>(self)->apply(value.get());
  }
}

void DesktopColorScheme::apply(GVariant* value) {
  const GVariantPtr scheme = unwrap(value);
  if (g_variant_is_of_type(scheme.get(), G_VARIANT_TYPE_UINT32)) {
    // Both 0 and 2 switch the dark theme off.
    const gboolean dark = g_variant_get_uint32(scheme.get()) == prefer_dark;
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark, nullptr);
  }
}

}  // namespace fabulanos
