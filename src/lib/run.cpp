#include "lib/run.hpp"

namespace fabulanos {

void run() {}

}  // namespace fabulanos
