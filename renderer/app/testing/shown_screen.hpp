#pragma once

#include "app/testing/screen_probes.hpp"
#include "app/testing/still_frames.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QQuickWindow>
#include <QSize>

#include <gtest/gtest.h>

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

// Whether a window is shown and has come to rest: nothing in it loading and
// no item moving over two frames (a sprite may still play its frames).
inline bool shown_at_rest()
{
    QQuickWindow* window = nullptr;
    return process_events_until([&] { return (window = shown_window()) != nullptr; }) &&
           still_over_two_frames(
               *window, [&] { return nothing_loading(window->contentItem()); },
               [&] { return layout_of(window->contentItem()); });
}

// The shown window's picture once it has come to rest, kept as
// <folder>/<name>.png; a null picture and a failure without a window.
inline QImage grab_shown(const std::string& folder, const std::string& name)
{
    QQuickWindow* window = nullptr;
    if (!process_events_until([&] { return (window = shown_window()) != nullptr; })) {
        ADD_FAILURE() << name << ": no window shown";
        return {};
    }
    QImage image = grab_at_rest(*window, name);
    EXPECT_EQ(image.size(), QSize(1280, 480)) << name;
    EXPECT_TRUE(keep_png(image, folder, name)) << name;
    return image;
}

}  // namespace vq::odr::renderer::testing
