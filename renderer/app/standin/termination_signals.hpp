#pragma once

#include <QCoreApplication>

#include <signal.h>

namespace vq::odr::renderer::standin {

// Ends the stand-in renderer cleanly on SIGTERM or SIGINT (Ctrl-C): the
// signal handler only writes to a pipe, and a socket notifier on the GUI
// thread quits the event loop, so the application tears down as after any
// other quit. A signal that arrives before the application exists is kept in
// the pipe and quits the loop as soon as it runs. One object per process.
class termination_signals {
public:
    termination_signals();
    ~termination_signals();

    termination_signals(const termination_signals&) = delete;
    termination_signals& operator=(const termination_signals&) = delete;

    // Watches the pipe for `application`'s lifetime. GUI thread.
    void quitOn(QCoreApplication& application);

private:
    int pipe_[2] = {-1, -1};
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
};

}  // namespace vq::odr::renderer::standin
