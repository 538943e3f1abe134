#pragma once

namespace fabulanos {

// Starts the application and runs its event loop; returns only when the process is about to end.
void run();

}  // namespace fabulanos
