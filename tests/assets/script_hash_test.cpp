#include "assets/script_hash.hpp"

#include <gtest/gtest.h>

namespace fabulanos {
namespace {

TEST(ScriptHash, IsTheQuotedBase64Sha256Source) {
  // Known SHA-256 hashes of "" and "abc".
  EXPECT_EQ(script_hash_source(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
  EXPECT_EQ(script_hash_source("abc"), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
  EXPECT_EQ(script_hash_source("abc").size(), 53u);
}

}  // namespace
}  // namespace fabulanos
