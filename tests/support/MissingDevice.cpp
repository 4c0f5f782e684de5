/*
 * Ends a test lacking its device: a skip, or a fatal failure when KV_REQUIRE_GL is set to anything
 * other than empty or 0.
 */
#include "support/MissingDevice.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string_view>

namespace test {

void MissingDevice(const std::string& reason) {
    const char* required = std::getenv("KV_REQUIRE_GL");
    if (required != nullptr && std::string_view(required) != "" &&
        std::string_view(required) != "0") {
        FAIL() << reason << " (KV_REQUIRE_GL is set: every test needs its device)";
    }
    GTEST_SKIP() << reason;
}

} // namespace test
