#include "app/standin/main_screen_screenshot.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <utility>

namespace vq::odr::renderer::standin {
namespace {

// The page settles this long after it last changed; a screen that shows no
// page yet is taken this long after it appeared.
constexpr int settle_ms = 300;
constexpr int no_page_ms = 3000;

// The exposed main window (the one with the renderer interface), if any.
QQuickWindow* shownMainWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick != nullptr && quick->isExposed() && quick->property("tarn").isValid()) {
            return quick;
        }
    }
    return nullptr;
}

}  // namespace

void main_screen_screenshot::startFromEnvironment(QObject* parent)
{
    const char* file = std::getenv("VQ_STANDIN_SCREENSHOT");
    if (file != nullptr && *file != '\0') {
        new main_screen_screenshot(QString::fromLocal8Bit(file), parent);
    }
}

void main_screen_screenshot::take(QObject* parent, QString file, std::function<void()> taken)
{
    QMetaObject::invokeMethod(
        parent, [parent, file = std::move(file), taken = std::move(taken)] { new main_screen_screenshot(file, parent, taken); },
        Qt::QueuedConnection);
}

main_screen_screenshot::main_screen_screenshot(QString file, QObject* parent, std::function<void()> taken)
    : QObject(parent), file_(std::move(file)), taken_(std::move(taken))
{
    connect(&poll_, &QTimer::timeout, this, &main_screen_screenshot::look);
    poll_.start(50);
}

void main_screen_screenshot::look()
{
    QQuickWindow* window = shownMainWindow();
    if (window == nullptr || window->contentItem()->childItems().isEmpty()) {
        return;
    }
    if (!shown_.isValid()) {
        shown_.start();
    }
    const int page = window->contentItem()->childItems().first()->property("activePage").toInt();
    if (page != page_) {
        page_ = page;
        pageChanged_.start();
    }
    if (pageChanged_.elapsed() < settle_ms || (page == 0 && shown_.elapsed() < no_page_ms)) {
        return;
    }
    poll_.stop();
    // Written whole under a temporary name and then renamed, so that a
    // reader that waits for the file never meets half a picture.
    QSaveFile file(file_);
    if (file.open(QIODevice::WriteOnly) && window->grabWindow().save(&file, "PNG") && file.commit()) {
        spdlog::info("vq-tarn-standin: screenshot written to {}", file_.toStdString());
    } else {
        spdlog::error("vq-tarn-standin: cannot write the screenshot {}", file_.toStdString());
    }
    if (taken_) {
        taken_();
    }
    deleteLater();
}

}  // namespace vq::odr::renderer::standin
