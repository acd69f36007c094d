#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRect>
#include <QSaveFile>
#include <QString>
#include <QtGlobal>

#include <mutex>
#include <string>
#include <vector>

// Test support for screenshots of the screen: the renderer's windows, their
// pictures, pixel probes and a record of the QML warnings logged meanwhile.
namespace vq::odr::renderer::testing {

// The Qt Quick windows alive (also hidden ones), in creation order.
inline std::vector<QQuickWindow*> quick_windows()
{
    std::vector<QQuickWindow*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window)) {
            windows.push_back(quick);
        }
    }
    return windows;
}

// Every visible item below `item` (itself included) whose class is
// `className` (as its meta-object names it, for example "QQuickText"), in
// tree order.
inline std::vector<QQuickItem*> visible_items(QQuickItem* item, const char* className)
{
    std::vector<QQuickItem*> found;
    if (item == nullptr || !item->isVisible()) {
        return found;
    }
    if (item->inherits(className)) {
        found.push_back(item);
    }
    for (QQuickItem* child : item->childItems()) {
        const auto below = visible_items(child, className);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

// The first item below `item` (itself included) whose objectName is `name`;
// null when there is none.
inline QQuickItem* item_named(QQuickItem* item, const QString& name)
{
    if (item == nullptr || item->objectName() == name) {
        return item;
    }
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = item_named(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The texts of the visible text items of the window, in tree order.
inline std::vector<std::string> visible_texts(QQuickWindow& window)
{
    std::vector<std::string> texts;
    for (QQuickItem* text : visible_items(window.contentItem(), "QQuickText")) {
        texts.push_back(text->property("text").toString().toStdString());
    }
    return texts;
}

// The item's bounds in window pixels.
inline QRect window_rect(const QQuickItem& item)
{
    return item.mapRectToScene(QRectF(0, 0, item.width(), item.height())).toAlignedRect();
}

// The picture the window shows now, in 32-bit RGB.
inline QImage grab(QQuickWindow& window)
{
    return window.grabWindow().convertToFormat(QImage::Format_RGB32);
}

// Kept as <folder>/<name>.png for a look after the run; true when written.
// Copies of a test that run at once keep theirs whole: each is written under
// a name of its own and renamed.
inline bool keep_png(const QImage& image, const std::string& folder, const std::string& name)
{
    QSaveFile file(QString::fromStdString(folder + "/" + name + ".png"));
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

// True when every channel differs by at most `tolerance`.
inline bool near(QColor a, QColor b, int tolerance = 8)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

inline QColor colour_at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// Not every pixel of the region (clipped to the picture) has the same colour.
inline bool not_uniform(const QImage& image, QRect region)
{
    region &= image.rect();
    if (region.isEmpty()) {
        return false;
    }
    const QRgb first = image.pixel(region.topLeft());
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (image.pixel(x, y) != first) {
                return true;
            }
        }
    }
    return false;
}

// Some pixel of the region is near `colour`.
inline bool holds(const QImage& image, QRect region, QColor colour, int tolerance = 8)
{
    region &= image.rect();
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (near(image.pixelColor(x, y), colour, tolerance)) {
                return true;
            }
        }
    }
    return false;
}

// The smallest rectangle holding every pixel in which two pictures of one
// size differ; empty when they are the same.
inline QRect difference(const QImage& a, const QImage& b)
{
    QRect changed;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    return changed;
}

// Records every warning Qt logs while it exists (QML load, creation, binding
// and type errors among them), from any thread; the handler before it is
// restored at the end. One at a time.
class qt_warning_record {
public:
    qt_warning_record() { previous_ = qInstallMessageHandler(&qt_warning_record::handle); instance() = this; }
    ~qt_warning_record()
    {
        qInstallMessageHandler(previous_);
        instance() = nullptr;
    }
    qt_warning_record(const qt_warning_record&) = delete;
    qt_warning_record& operator=(const qt_warning_record&) = delete;

    std::vector<std::string> warnings() const
    {
        std::lock_guard lock(mutex_);
        return warnings_;
    }

private:
    static qt_warning_record*& instance()
    {
        static qt_warning_record* current = nullptr;
        return current;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (qt_warning_record* record = instance(); record != nullptr && type != QtDebugMsg && type != QtInfoMsg) {
            std::lock_guard lock(record->mutex_);
            record->warnings_.push_back(std::string(context.category ? context.category : "") + ": " +
                                        message.toStdString());
        }
        if (instance() != nullptr && instance()->previous_ != nullptr) {
            instance()->previous_(type, context, message);
        }
    }

    mutable std::mutex mutex_;
    std::vector<std::string> warnings_;
    QtMessageHandler previous_ = nullptr;
};

}  // namespace vq::odr::renderer::testing
