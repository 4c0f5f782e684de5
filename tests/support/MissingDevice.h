#pragma once

#include <string>

namespace test {

// Ends a test whose OpenGL context or devices cannot be had, for `reason`: a skip, so the
// tests run on a machine without a driver, or a fatal failure when the environment sets
// KV_REQUIRE_GL (as `make test` does), so a driver that breaks cannot pass for one that is
// missing. The caller returns at once: `return test::MissingDevice(...);`.
void MissingDevice(const std::string& reason);

} // namespace test
