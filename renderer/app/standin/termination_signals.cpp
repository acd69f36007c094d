/*
 * The constructor opens a pipe and installs the handlers, quitOn ties its read end to the event
 * loop, and the destructor restores the previous handlers before closing it.
 */
#include "app/standin/termination_signals.hpp"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace vq::odr::renderer::standin {
namespace {

int write_end = -1;

void on_termination_signal(int)
{
    // write may change errno, which the interrupted code may still be about to read.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(write_end, &byte, 1);
    errno = saved;
}

}  // namespace

termination_signals::termination_signals()
{
    if (write_end != -1) {
        throw std::logic_error("termination_signals: already installed");
    }
    // Non-blocking, so a full pipe cannot hang the handler and the read loop in quitOn ends once
    // the pipe is empty.
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "termination_signals: pipe2");
    }
    // Set before the handlers are installed, so a signal arriving at once finds the pipe.
    write_end = pipe_[1];
    struct sigaction action {};
    action.sa_handler = on_termination_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, &previousTerm_);
    ::sigaction(SIGINT, &action, &previousInt_);
}

termination_signals::~termination_signals()
{
    ::sigaction(SIGTERM, &previousTerm_, nullptr);
    ::sigaction(SIGINT, &previousInt_, nullptr);
    // Lets a later object pass the constructor's check.
    write_end = -1;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void termination_signals::quitOn(QCoreApplication& application)
{
    auto* notifier = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [this] {
        char byte = 0;
        // Two signals leave two bytes; one activation takes both.
        while (::read(pipe_[0], &byte, 1) > 0) {
        }
        QCoreApplication::quit();
    });
}

}  // namespace vq::odr::renderer::standin
