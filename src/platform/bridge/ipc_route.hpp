#pragma once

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

// Whether a call's long answer crosses paced (see paced_answer_stream). A program command's is a built book, whose
// bytes cross while the page shows the export going on, and the window must keep drawing. A service's is a file
// read, which the page waits for with nothing else to draw: it crosses at full speed.
bool answer_is_paced(std::string_view call_name);

// Security check: whether a request comes from the application's own page. Both the Origin
// header that the web view sets and the address of the page shown in the view must be the
// application's origin ("app://localhost"); a page that navigated elsewhere gets nothing.
bool is_application_page(std::string_view origin_header, std::string_view page_uri, std::string_view app_origin);

// A percent-encoded header value decoded, or nothing when it is malformed or hides a NUL.
std::optional<std::string> percent_decoded(std::string_view encoded);

}  // namespace fabulanos
