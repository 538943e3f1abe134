/*
 * Answers WebKit's requests for the application's own URI scheme with assets. register_on() ties
 * the scheme to this handler, and WebKit then calls handle() through a plain function for each
 * request. The asset lookup yields a body, a MIME type and an optional content security policy,
 * which become a response with status 200; a failure becomes a GError instead.
 */
#include "platform/webview/app_scheme_handler.hpp"

#include <exception>
#include <string>

#include "assets/asset_error.hpp"
#include "assets/serve_asset.hpp"
#include "platform/webview/glib_ptr.hpp"

namespace fabulanos {
namespace {

void on_app_scheme_request(WebKitURISchemeRequest* request, gpointer handler) {
  static_cast<const AppSchemeHandler*>(handler)->handle(request);
}

void finish_with_error(WebKitURISchemeRequest* request, GIOErrorEnum code, const char* message) {
  const GErrorPtr error(g_error_new_literal(G_IO_ERROR, code, message));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

void finish_with_asset(WebKitURISchemeRequest* request, ServedAsset&& served) {
  // Read before the body is moved away on the next line; the response needs the length later.
  const gsize size = served.body.size();
  const GBytesPtr bytes = bytes_taking(std::move(served.body));
  const auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));

  const auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), served.mime_type.c_str());
  // fetch() sees no Content-Type once custom headers are set unless it is among them.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", served.mime_type.c_str());
  if (served.content_security_policy) {
    soup_message_headers_replace(headers, "Content-Security-Policy", served.content_security_policy->c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

// WebKit keeps `this` as bare user data with no destroy function, so the handler must outlive the
// requests made through the context. Marking the scheme as secure keeps its content from counting
// as insecure; marking it as CORS-enabled lets pages send cross-origin requests to it.
void AppSchemeHandler::register_on(WebKitWebContext* context) {
  const std::string scheme(app_scheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_app_scheme_request, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

// Called from WebKit's C code, which exceptions must not cross, so the last clause catches
// whatever is left. Each path finishes the request, since an unfinished one would leave the page
// waiting. An AssetError is reported as not found, other failures as a general error.
void AppSchemeHandler::handle(WebKitURISchemeRequest* request) const {
  try {
    const char* path = webkit_uri_scheme_request_get_path(request);
    // A null path is looked up as the empty path, because building a text from a null pointer is
    // undefined.
    finish_with_asset(request, serve_asset(assets_, policy_, path != nullptr ? path : ""));
  } catch (const AssetError& error) {
    finish_with_error(request, G_IO_ERROR_NOT_FOUND, error.what());
  } catch (const std::exception& error) {
    finish_with_error(request, G_IO_ERROR_FAILED, error.what());
  } catch (...) {
    finish_with_error(request, G_IO_ERROR_FAILED, "the asset could not be served");
  }
}

}  // namespace fabulanos
