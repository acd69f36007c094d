#pragma once

#include "app/testing/screen_probes.hpp"
#include "app/testing/waiting.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Waiting for a screen to come to rest: what a check reads has stopped
// changing over the frames the window draws.
namespace vq::odr::renderer::testing {

// Runs the event loop, asking the window for one frame after another, until
// `ready` holds and what `sample` reads (the places of items, a picture) has
// stayed the same over the last two frames drawn; false at the bound. Both
// are asked on the GUI thread after each frame.
template <class Ready, class Sample>
bool still_over_two_frames(QQuickWindow& window, Ready ready, Sample sample,
                           std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    // Counted on the thread that draws, which may be the render thread.
    const auto drawn = std::make_shared<std::atomic<int>>(0);
    const QMetaObject::Connection counting = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [drawn] { ++*drawn; }, Qt::DirectConnection);
    int sampled_after = 0;
    int unchanged = 0;
    std::optional<decltype(sample())> last;
    window.update();
    const bool still = process_events_until(
        [&] {
            const int frame = drawn->load();
            if (frame == sampled_after) {
                return false;
            }
            sampled_after = frame;
            window.update();
            // Items let go are gone, as a running event loop would have them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            auto now = sample();
            unchanged = last && *last == now ? unchanged + 1 : 0;
            last = std::move(now);
            return unchanged >= 2 && ready();
        },
        timeout);
    QObject::disconnect(counting);
    return still;
}

// The place, size and opacity in the window of every visible item below
// `item` (itself included), in tree order: what moves as lists scroll, menus
// fade in and rows are laid out.
inline std::vector<qreal> layout_of(QQuickItem* item)
{
    std::vector<qreal> layout;
    for (QQuickItem* shown : visible_items(item, "QQuickItem")) {
        const QRectF at = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
        layout.insert(layout.end(), {at.x(), at.y(), at.width(), at.height(), shown->opacity()});
    }
    return layout;
}

// Whether no visible item below `item` is still loading: a loader making
// its item in the background or a picture being read.
inline bool nothing_loading(QQuickItem* item)
{
    constexpr int loading = 2;  // Loader.Loading and Image.Loading alike
    for (const char* kind : {"QQuickLoader", "QQuickImageBase"}) {
        for (QQuickItem* shown : visible_items(item, kind)) {
            if (shown->property("status").toInt() == loading) {
                return false;
            }
        }
    }
    return true;
}

// The window's picture once nothing in it is loading and the picture has
// stayed the same over two frames; the last picture, and a failure naming
// `name`, when it does not come to rest within the bound.
inline QImage grab_at_rest(QQuickWindow& window, const std::string& name,
                           std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    QImage picture;
    const bool rested = still_over_two_frames(
        window, [&] { return nothing_loading(window.contentItem()); },
        [&] {
            picture = grab(window);
            return picture;
        },
        timeout);
    EXPECT_TRUE(rested) << name << ": the picture at rest (nothing loading, the same over two frames)";
    return picture;
}

}  // namespace vq::odr::renderer::testing
