/*
 * Turns a request path into a complete response: the path is normalised and looked up with
 * fallbacks, the asset is decompressed, and in ".html" pages the nonce placeholders are filled
 * before the policy header is built. The nonces written into the body are the same ones handed to
 * content_security_policy_header(), since a browser accepts a nonce only when tag and header
 * agree.
 */
#include "assets/serve_asset.hpp"

#include <sodium.h>

#include <array>
#include <cstdint>

#include "assets/asset_error.hpp"
#include "assets/brotli_stream.hpp"
#include "assets/content_security_policy.hpp"
#include "assets/mime_type.hpp"

namespace fabulanos {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%" not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: "%41" has size 3 and decodes to "A", while "%4" is
    // copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded.push_back(static_cast<char>(high * 16 + low));
        // Skips the two digits; the loop's own increment passes the "%". Decoded output is not
        // scanned again, so "%2541" becomes "%41".
        i += 2;
        continue;
      }
    }
    decoded.push_back(text[i]);
  }
  return decoded;
}

// The path relative to the output root, without its leading "/".
std::string relative_request_path(std::string_view request_path) {
  // Done before decoding, so only a literal slash is dropped: "/docs/" gives "docs", but
  // "/docs%2F" gives "docs/". A lone "/" becomes empty and is served as index.html.
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  std::string path = percent_decode(request_path);
  if (path.empty()) return "index.html";
  if (path.front() == '/') path.erase(0, 1);
  return path;
}

const EmbeddedAsset* find_with_fallbacks(const AssetTable& table, const std::string& path) {
  // The first hit wins: "docs" tries /docs, /docs.html, /docs/index.html and /index.html. Because
  // of the last key an unknown path gets the start page, and the search fails only when the table
  // has no /index.html.
  const std::array<std::string, 4> candidates{"/" + path, "/" + path + ".html", "/" + path + "/index.html",
                                              "/index.html"};
  for (const std::string& key : candidates) {
    if (const EmbeddedAsset* asset = table.find(key)) return asset;
  }
  return nullptr;
}

std::vector<std::string> replace_placeholders(std::string& page, std::string_view placeholder,
                                              const NonceSource& nonces) {
  std::vector<std::string> used;
  for (std::size_t at = page.find(placeholder); at != std::string::npos; at = page.find(placeholder, at)) {
    std::string nonce = nonces();
    page.replace(at, placeholder.size(), nonce);
    // Resumes after the inserted nonce, so the search never looks at text it has just written.
    at += nonce.size();
    used.push_back(std::move(nonce));
  }
  return used;
}

}  // namespace

std::string random_nonce() {
  // sodium_init() returns 1 when the library is already initialised, so only a negative result is
  // a failure and repeated calls are fine.
  if (sodium_init() < 0) throw AssetError("cannot initialise the random number source");
  std::uint64_t value = 0;
  randombytes_buf(&value, sizeof value);
  // 64 random bits give at most 20 decimal digits, which need no escaping in an HTML attribute or
  // in the header.
  return std::to_string(value);
}

ServedAsset serve_asset(const AssetTable& table, const SecurityPolicy& policy, std::string_view request_path,
                        const NonceSource& nonces) {
  const std::string path = relative_request_path(request_path);
  const EmbeddedAsset* asset = find_with_fallbacks(table, path);
  if (asset == nullptr) throw AssetError("asset not found: " + path);

  // Path and type come from the key that was found, not from the request: "/docs" answered by
  // /docs.html must count as HTML to get its nonces, hashes and policy.
  ServedAsset served{.path = std::string(asset->path),
                     .mime_type = std::string(mime_type_for(asset->path)),
                     .body = decompress_brotli(asset->compressed),
                     .content_security_policy = std::nullopt};
  if (served.path.ends_with(".html")) {
    PageSources sources{.script_nonces = replace_placeholders(served.body, script_nonce_placeholder, nonces),
                        .style_nonces = replace_placeholders(served.body, style_nonce_placeholder, nonces),
                        .script_hashes = {}};
    const auto global = table.script_hashes();
    const auto own = table.page_script_hashes(served.path);
    sources.script_hashes.assign(global.begin(), global.end());
    sources.script_hashes.insert(sources.script_hashes.end(), own.begin(), own.end());
    served.content_security_policy = content_security_policy_header(policy, sources);
  }
  return served;
}

}  // namespace fabulanos
