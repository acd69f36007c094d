#pragma once

#include <QCoreApplication>
#include <QEvent>

// A Qt application for the tests of one fixture, and a way to run the
// deletions that deleteLater scheduled.
namespace vq::odr::renderer::testing {

class qt_application {
public:
    static void run_deferred_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private:
    int argc_ = 1;
    char name_[5] = "test";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication application_{argc_, argv_};
};

}  // namespace vq::odr::renderer::testing
