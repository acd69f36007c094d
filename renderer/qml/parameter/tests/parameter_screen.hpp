#pragma once

#include "app/testing/screen_probes.hpp"
#include "app/testing/still_frames.hpp"
#include "qml/testing/qml_fixture.hpp"

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRect>
#include <QTest>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the parameter screens' tests share: a window of the page's size that
// shows one component made from inline QML, grabbed on request (kept as a
// PNG beside the test), and the screen's colours.
namespace vq::odr::renderer::testing {

inline const QColor black(0, 0, 0);
inline const QColor high(0xed, 0xed, 0xed);
inline const QColor medium(0x7c, 0x7c, 0x7c);
inline const QColor low(0x32, 0x32, 0x32);
inline const QColor divider(0x2f, 0x2f, 0x2f);
inline const QColor mint(0x19, 0xe5, 0xa0);

class parameter_screen : public qml_fixture {
protected:
    // Shows `qml` in a window of `size`; false when it did not load.
    bool show(const QByteArray& qml, const QVariantMap& properties, QSize size)
    {
        window.setColor(Qt::black);
        window.resize(size);
        engine().setIncubationController(window.incubationController());
        page = create(qml, properties);
        if (page == nullptr) {
            return false;
        }
        item()->setParentItem(window.contentItem());
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    void TearDown() override
    {
        if (page) {
            item()->setParentItem(nullptr);
            page.reset();
        }
        engine().setIncubationController(nullptr);
        qml_fixture::TearDown();
    }

    QQuickItem* item() { return qobject_cast<QQuickItem*>(page.get()); }
    // The first item below `below` (the page when null) named `name`.
    QQuickItem* named(const QString& name, QQuickItem* below = nullptr)
    {
        std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* at) -> QQuickItem* {
            if (at->objectName() == name) {
                return at;
            }
            for (QQuickItem* child : at->childItems()) {
                if (QQuickItem* found = find(child)) {
                    return found;
                }
            }
            return nullptr;
        };
        return find(below != nullptr ? below : item());
    }
    // Grabs once the fades (250 ms) and pictures have come to rest.
    QImage grab(const std::string& name)
    {
        QImage image = grab_at_rest(window, name);
        EXPECT_EQ(image.size(), window.size()) << name;
        keep_png(image, VQ_PARAMETER_SCREENSHOTS, name);
        return image;
    }

    QQuickWindow window;
    std::unique_ptr<QObject> page;
};

}  // namespace vq::odr::renderer::testing
