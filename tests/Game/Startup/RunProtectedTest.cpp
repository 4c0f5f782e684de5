/*
 * Checks that RunProtected runs a block and returns the block's own result, or returns 1 when the
 * block throws. It also checks that RunProtected writes into the error string a text chosen by the
 * kind of object thrown: a core exception's message, a script exception's message or formatted
 * syntax report, or a fixed text for anything else.
 */
#include "Core/Exception.h"
#include "Game/Startup/Startup.h"
#include "Script/Exception.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// One block to run, with the return code and error text that RunProtected must produce for it.
struct ProtectedCase {
    std::function<int()> block;
    int code;
    const char* error;
};

TEST(RunProtected, ReportsEachKindOfErrorByItsText) {
    const ProtectedCase cases[] = {
        {[] { return 0; }, 0, ""},
        {[]() -> int { throw exception("HRESULT: 1\n"); }, 1, "HRESULT: 1\n"},
        {[]() -> int { throw lua::exception("Cannot create state"); }, 1, "Cannot create state"},
        {[]() -> int { throw lua::exception(3, "Execute - load failed", "x = = 1"); }, 1,
         "LUA: Syntax error\nMessage: Execute - load failed\nCode: x = = 1"},
        {[] { return 7; }, 7, ""},
        {[]() -> int { throw exception(); }, 1, "Unknown exception"},
        {[]() -> int { throw std::runtime_error("decoder"); }, 1, "Unspecified error"},
        {[]() -> int { throw 42; }, 1, "Unspecified error"},
    };
    for (const auto& c : cases) {
        // Pre-filled so a returning block, which expects an empty text, proves that RunProtected
        // overwrites the string on success too.
        std::string error = "stale";
        EXPECT_EQ(RunProtected(c.block, error), c.code);
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
