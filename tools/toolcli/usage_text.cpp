#include "toolcli/usage_text.hpp"

namespace toolcli {

namespace {

constexpr char const* kBanner = " * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *";

void printLines(std::ostream& out, std::vector<std::string> const& lines)
{
    for (auto const& line : lines)
        out << line << '\n';
}

}  // namespace

void printUsage(std::ostream& out, UsageText const& text, bool help)
{
    out << '\n' << kBanner << "\n\n"
        << "    " << text.title << '\n'
        << "    Version " << text.version << '\n';
    if (!text.notice.empty())
        out << "    " << text.notice << '\n';
    out << '\n';
    printLines(out, text.usage);
    if (help) {
        out << "    Help:\n\n";
        printLines(out, text.helpBeforeDevices);
        if (text.deviceRows)
            printDeviceNames(out, text.deviceRows);
        printLines(out, text.helpAfterDevices);
    }
    out << kBanner << "\n\n";
    out.flush();
}

}  // namespace toolcli
