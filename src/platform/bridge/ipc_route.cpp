/*
 * Plain text checks, without state or I/O, that settle what a request names and whether its page
 * may call. The dot alone separates host-service operations from program commands, and pacing
 * follows that same split.
 */
#include "platform/bridge/ipc_route.hpp"

#include <glib.h>

#include <algorithm>

#include "platform/webview/glib_ptr.hpp"

namespace fabulanos {

std::optional<std::string> call_name_from_path(std::string_view path) {
  if (!path.starts_with('/')) return std::nullopt;
  path.remove_prefix(1);
  const auto is_name_part = [](std::string_view part) {
    return !part.empty() &&
           std::ranges::all_of(part, [](char letter) { return g_ascii_isalnum(letter) || letter == '_'; });
  };
  const auto dot = path.find('.');
  // "fileService.readText" passes as two valid parts. "a.b.c" fails because its second part,
  // "b.c", still holds a dot.
  if (dot == std::string_view::npos ? !is_name_part(path)
                                    : !is_name_part(path.substr(0, dot)) || !is_name_part(path.substr(dot + 1))) {
    return std::nullopt;
  }
  return std::string(path);
}

bool is_program_command(std::string_view name) { return name.find('.') == std::string_view::npos; }

bool answer_is_paced(std::string_view call_name) { return is_program_command(call_name); }

bool is_application_page(std::string_view origin_header, std::string_view page_uri, std::string_view app_origin) {
  if (app_origin.empty() || origin_header != app_origin) return false;
  return page_uri.starts_with(app_origin) && page_uri.substr(app_origin.size()).starts_with('/');
}

std::optional<std::string> percent_decoded(std::string_view encoded) {
  const std::string text(encoded);
  const GCharPtr decoded(g_uri_unescape_string(text.c_str(), nullptr));
  if (!decoded) return std::nullopt;
  return std::string(decoded.get());
}

}  // namespace fabulanos
