#include "toolcli/progress_line.hpp"

#include <unistd.h>

#include <iostream>

namespace toolcli {

ProgressLine::ProgressLine() : ProgressLine(std::cerr, ::isatty(STDERR_FILENO) == 1) {}

ProgressLine::ProgressLine(std::ostream& out, bool shown) : out_(out), shown_(shown) {}

ProgressLine::~ProgressLine()
{
    finish();
}

void ProgressLine::update(std::uint64_t written, std::uint64_t total)
{
    if (!shown_ || total == 0)
        return;
    if (written > total)
        written = total;
    const int percent = static_cast<int>(written * 100 / total);
    if (percent == percent_)
        return;
    percent_ = percent;
    out_ << "\rWriting: " << written << " of " << total << " bytes (" << percent << "%)" << std::flush;
}

void ProgressLine::finish()
{
    if (percent_ >= 0)
        out_ << std::endl;
    percent_ = -1;
}

}  // namespace toolcli
