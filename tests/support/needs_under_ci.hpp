#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace fabulanos::testing {

// Under CI (CI=true, as scripts/test.sh sets) every tool the test script installs is there.
inline bool under_ci() {
  const char* ci = std::getenv("CI");
  const std::string_view value = ci == nullptr ? "" : ci;
  return !value.empty() && value != "0" && value != "false";
}

}  // namespace fabulanos::testing

// A test that needs what the test script provides (a tool it installs, a display): without it the
// test fails under CI, so that a missing tool cannot pass as a clean run, and skips elsewhere.
#define FABULANOS_NEEDS(available, what)                                             \
  do {                                                                               \
    if (!(available)) {                                                              \
      if (::fabulanos::testing::under_ci()) {                                        \
        FAIL() << (what) << " is missing, and the test script provides it under CI"; \
      } else {                                                                       \
        GTEST_SKIP() << (what) << " is missing";                                     \
      }                                                                              \
    }                                                                                \
  } while (false)
