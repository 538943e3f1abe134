#pragma once

namespace fabulanos {

// The text of link_click_script.js, embedded at build time.
extern const char* const link_click_script;

}  // namespace fabulanos
