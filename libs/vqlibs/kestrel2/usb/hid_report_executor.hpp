#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <thread>

namespace VQ::Kestrel2 {

// The one thread, "HID Report Executor", on which the input reports of every
// HID device reach their callbacks: one at a time, in the order they arrived.
class HIDReportExecutor {
public:
    // Created by the first HID device, destroyed at process exit; handlers
    // still queued then are destroyed without running.
    static HIDReportExecutor& instance();

    ~HIDReportExecutor();
    HIDReportExecutor(HIDReportExecutor const&) = delete;
    HIDReportExecutor& operator=(HIDReportExecutor const&) = delete;

    boost::asio::io_context::executor_type executor() { return context_.get_executor(); }

private:
    HIDReportExecutor();
    void run();

    boost::asio::io_context context_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
    std::thread thread_;
};

}  // namespace VQ::Kestrel2
