/*
 * Each helper returns quietly when its check passes; otherwise it writes the location text through
 * LogWrite and then throws `exception`, so the log line always comes first. Both Require overloads
 * go through Refuse.
 */
#include "Core/Check.h"

#include "Core/Exception.h"
#include "Core/Log.h"

// With where "W", what "F" and message "M", the result is "\tAt W\n\tOn F\nM"; an empty message
// leaves the text ending in a newline.
std::string LocationText(const std::string& where, const std::string& what,
                         const std::string& message) {
    return "\tAt " + where + "\n\tOn " + what + "\n" + message;
}

void CheckResult(int result, const char* where, const char* what, const char* message) {
    if (result == 0) {
        return;
    }
    LogWrite(LocationText(where, what, message != nullptr ? message : ""));
    // The empty location gives the text "HRESULT: <result>\n".
    throw exception(result, std::string());
}

void Assert(bool condition, const char* where, const char* what, const char* message) {
    if (condition) {
        return;
    }
    LogWrite(LocationText(where, what, message != nullptr ? message : ""));
    throw exception();
}

namespace {

[[noreturn]] void Refuse(const char* where, const char* what, const char* message,
                         const std::string& reason) {
    LogWrite(LocationText(where, what, message != nullptr ? message : ""));
    throw exception(reason);
}

} // namespace

void Require(bool condition, const char* where, const char* what, const std::string& reason) {
    if (!condition) {
        Refuse(where, what, nullptr, reason);
    }
}

void Require(bool condition, const char* where, const char* what, const char* reason,
             const char* message) {
    if (!condition) {
        Refuse(where, what, message, reason);
    }
}
