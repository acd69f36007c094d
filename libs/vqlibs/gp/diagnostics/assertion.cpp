/*
 * Handles a failed assertion by throwing, or by showing a report and exiting with status 1.
 * failed() first turns non-ASCII or overlong strings into null, then either throws or takes the
 * single report slot, runs the first hook, shows the message, passes its result to the second hook
 * and exits. The throw setting, the hooks and the what() buffer are shared by the whole process.
 */
#include "gp/diagnostics/assertion.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace VQ::GP::Assertion {
namespace {

constexpr std::size_t kMaxTextLength = 1024;
constexpr std::size_t kReportBufferSize = 1024;

bool s_throwOnAssertion = false;
std::atomic<int> s_reportCounter{1};
PreReportHook s_preReportHook = nullptr;
PostReportHook s_postReportHook = nullptr;
char s_whatBuffer[kReportBufferSize];

// The text when it is 7-bit ASCII and ends within its first 1025 bytes, else null.
const char* asciiOrNull(const char* text)
{
    if (!text)
        return nullptr;
    for (std::size_t i = 0; i <= kMaxTextLength; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0)
            return text;
        if (c >= 0x80)
            return nullptr;
    }
    return nullptr;
}

// What printf shows for a null string.
const char* printable(const char* text)
{
    return text ? text : "(null)";
}

}  // namespace

const char* exception::what() const noexcept
{
    if (m_text)
        std::snprintf(s_whatBuffer, sizeof s_whatBuffer, "Assertion in %s:%d %s", printable(m_file), m_line, m_text);
    else
        std::snprintf(s_whatBuffer, sizeof s_whatBuffer, "Assertion in %s:%d", printable(m_file), m_line);
    return s_whatBuffer;
}

void failed(const char* file, int line, const char* text)
{
    file = asciiOrNull(file);
    text = asciiOrNull(text);
    // Throwing comes before the counter, so thrown assertions do not use up the one report.
    if (s_throwOnAssertion)
        throw exception(file, line, text);

    // The counter starts at 1: the first caller takes it to 0 and goes on, while a second gets -1,
    // puts it back and traps. A hook that itself fails an assertion ends here too, instead of
    // recursing.
    if (s_reportCounter.fetch_sub(1) - 1 < 0) {
        // A second failure while the first is being reported.
        s_reportCounter.fetch_add(1);
        __builtin_trap();
    }
    if (s_preReportHook)
        s_preReportHook();

    char report[kReportBufferSize];
    int length = text ? std::snprintf(report, sizeof report, "Error %s:%d\n\n%s", printable(file), line, text)
                      : std::snprintf(report, sizeof report, "Error %s:%d", printable(file), line);
    if (length < 0)
        length = 0;
    // snprintf returns the length the full text would have had, so it is capped at the 1023
    // characters that fit before the terminating zero.
    const std::size_t shown = std::min(static_cast<std::size_t>(length), sizeof report - 1);
    const auto result = Message::show(CharSequence<char>{report, shown}, Message::eTypeOK, Message::eButtonNone,
                                      Message::eIconNone, nullptr);
    if (s_postReportHook)
        s_postReportHook(result);
    std::exit(1);
}

void setThrowOnAssertion(bool throwOnAssertion)
{
    s_throwOnAssertion = throwOnAssertion;
}

void setReportHooks(PreReportHook preReport, PostReportHook postReport)
{
    s_preReportHook = preReport;
    s_postReportHook = postReport;
}

}  // namespace VQ::GP::Assertion
