#pragma once

#include <cstdint>
#include <ostream>

namespace toolcli {

// The progress of a firmware write on a terminal: one line, rewritten in
// place, "Writing: 4096 of 65536 bytes (6%)". Where standard error is no
// terminal nothing is shown, so that scripted output stays as it is.
class ProgressLine {
public:
    // On standard error when that is a terminal.
    ProgressLine();
    // On `out` when `shown`.
    ProgressLine(std::ostream& out, bool shown);
    ~ProgressLine();
    ProgressLine(ProgressLine const&) = delete;
    ProgressLine& operator=(ProgressLine const&) = delete;

    // Rewrites the line when the percentage has changed.
    void update(std::uint64_t written, std::uint64_t total);
    // Ends the line, once something was shown.
    void finish();

private:
    std::ostream& out_;
    bool shown_;
    int percent_ = -1;
};

}  // namespace toolcli
