#pragma once

#include "app/testing/waiting.hpp"
#include "qml/screen/display_renderer.hpp"

#include <QQmlApplicationEngine>

#include <chrono>

namespace vq::odr::renderer::testing {

// The main screen makes its deferred pages in its first second, the tempo
// page last. An application object that ends while one is still being made
// leaves Qt Quick's animation timer to the next application object of the
// process, whose first animation then crashes in Qt 6.4's unified timer:
// tests that end one application and start another wait for them first.
inline bool wait_for_the_deferred_pages(DisplayRenderer& display)
{
    return process_events_until(
        [&] {
            for (QObject* root : display.engine().rootObjects()) {
                if (root->findChild<QObject*>(QStringLiteral("tempoConfig")) != nullptr) {
                    return true;
                }
            }
            return false;
        },
        std::chrono::seconds(5));
}

}  // namespace vq::odr::renderer::testing
