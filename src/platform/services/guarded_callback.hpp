#pragma once

namespace fabulanos {

// Runs the body of a GLib or GTK callback. An exception must not unwind into C code, and at that
// point nobody is left to hear of it (the program writes no log), so it ends here.
template <typename Body>
void guarded_callback(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace fabulanos
