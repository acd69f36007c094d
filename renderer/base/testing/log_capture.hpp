#pragma once

#include <memory>
#include <string>
#include <vector>

// Captures what the default logger writes while the object lives, one line per
// message as "<level>: <text>" (level names as spdlog writes them: trace,
// debug, info, warning, error, critical), at every level. Safe to make, end and
// read while other threads log; captures alive at once each get every line.
namespace vq::testing {

class log_capture {
public:
    log_capture();
    ~log_capture();
    log_capture(const log_capture&) = delete;
    log_capture& operator=(const log_capture&) = delete;

    std::vector<std::string> lines() const;
    // True when some line contains `text`.
    bool contains(const std::string& text) const;
    void clear();

    class sink;

private:
    std::shared_ptr<sink> sink_;
};

}  // namespace vq::testing
