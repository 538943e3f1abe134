#pragma once

namespace fabulanos {

// The text of host_bridge_script.js, embedded at build time.
extern const char* const host_bridge_script;

}  // namespace fabulanos
