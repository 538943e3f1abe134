#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fabulanos {

// The call named by an ipc request path: "/take_pending_file" or "/fileService.readText".
// Names are ASCII letters, digits and "_", with at most one "." between a service and its
// operation; anything else names nothing.
std::optional<std::string> call_name_from_path(std::string_view path);

// Program commands are plain names; host-service operations are qualified by their service.
bool is_program_command(std::string_view name);

// Security check: whether a request comes from the application's own page. Both the Origin
// header that the web view sets and the address of the page shown in the view must be the
// application's origin ("app://localhost"); a page that navigated elsewhere gets nothing.
bool is_application_page(std::string_view origin_header, std::string_view page_uri, std::string_view app_origin);

// A percent-encoded header value decoded, or nothing when it is malformed or hides a NUL.
std::optional<std::string> percent_decoded(std::string_view encoded);

// A header value of decimal digits only, or nothing for anything else (a sign, spaces, an overflow).
std::optional<std::size_t> decimal_count(std::string_view text);

}  // namespace fabulanos
