#pragma once

#include "gp/diagnostics/message.hpp"

#include <exception>

namespace VQ::GP::Assertion {

// Thrown for a failed assertion when assertions are set to throw.
class exception : public std::exception {
public:
    exception(const char* file, int line, const char* text) : m_file(file), m_line(line), m_text(text) {}

    // "Assertion in <file>:<line> <text>"; the text lives in one process-wide
    // buffer and is replaced by the next call.
    const char* what() const noexcept override;

    const char* file() const { return m_file; }
    int line() const { return m_line; }
    const char* text() const { return m_text; }

private:
    const char* m_file;
    int m_line;
    const char* m_text;  // may be null
};

using PreReportHook = void (*)();
using PostReportHook = void (*)(Message::eButton result);

// Reports a broken invariant through Message::show and ends the process with
// exit status 1, or throws Assertion::exception when set to throw. File and
// text are shown only when they are 7-bit ASCII of at most 1024 characters.
[[noreturn]] void failed(const char* file, int line, const char* text);

void setThrowOnAssertion(bool throwOnAssertion);
// Hooks run around the report (null for none).
void setReportHooks(PreReportHook preReport, PostReportHook postReport);

}  // namespace VQ::GP::Assertion
