#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "assets/asset_table.hpp"
#include "config/security_policy.hpp"

namespace fabulanos {

// Placeholders a page may carry; each occurrence is replaced with a fresh nonce when served.
inline constexpr std::string_view script_nonce_placeholder = "__FABULANOS_SCRIPT_NONCE__";
inline constexpr std::string_view style_nonce_placeholder = "__FABULANOS_STYLE_NONCE__";

struct ServedAsset {
  std::string path;  // the table key that was served
  std::string mime_type;
  std::string body;                                    // decompressed, nonces filled in
  std::optional<std::string> content_security_policy;  // only for pages (".html")
};

// Returns a fresh, unpredictable nonce as decimal digits.
using NonceSource = std::function<std::string()>;
std::string random_nonce();

// Answers a request path of the application's scheme: one trailing "/" is dropped and the path
// percent-decoded; a missing file falls back to path + ".html", path + "/index.html", then
// "/index.html". Throws AssetError when nothing matches or the stored bytes are corrupt.
ServedAsset serve_asset(const AssetTable& table, const SecurityPolicy& policy, std::string_view request_path,
                        const NonceSource& nonces = random_nonce);

}  // namespace fabulanos
