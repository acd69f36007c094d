#pragma once

#include "app/testing/screen_probes.hpp"
#include "app/testing/waiting.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QQuickWindow>
#include <QSize>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

// The screen a running renderer shows in its one window.
namespace vq::odr::renderer::testing {

// The one window alive and exposed once pending deletions have run; null
// when there is not exactly one.
inline QQuickWindow* shown_window()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto alive = quick_windows();
    return alive.size() == 1 && alive[0]->isExposed() ? alive[0] : nullptr;
}

// The page the screen's root compares its loaders with; -1 without a window.
inline int shown_page()
{
    QQuickWindow* window = shown_window();
    if (window == nullptr || window->contentItem()->childItems().isEmpty()) {
        return -1;
    }
    return window->contentItem()->childItems().first()->property("activePage").toInt();
}

// Lets the shown window draw for `settle`, grabs it and keeps it as
// <folder>/<name>.png; a null picture and a failure without a window.
inline QImage grab_shown(const std::string& folder, const std::string& name,
                         std::chrono::milliseconds settle = std::chrono::milliseconds(200))
{
    const auto until = std::chrono::steady_clock::now() + settle;
    process_events_until([&] { return std::chrono::steady_clock::now() >= until; });
    QQuickWindow* window = shown_window();
    if (window == nullptr) {
        ADD_FAILURE() << name << ": no window shown";
        return {};
    }
    QImage image = grab(*window);
    EXPECT_EQ(image.size(), QSize(1280, 480)) << name;
    EXPECT_TRUE(keep_png(image, folder, name)) << name;
    return image;
}

}  // namespace vq::odr::renderer::testing
