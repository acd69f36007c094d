#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

// VQ_STANDIN_SCREENSHOT: once the renderer's main screen is shown and its
// page has settled, its picture is written once to a PNG file (logged, also
// when it cannot be written). GUI thread.
namespace vq::odr::renderer::standin {

class main_screen_screenshot : public QObject {
public:
    // The file of VQ_STANDIN_SCREENSHOT, or nothing when it is unset.
    static void startFromEnvironment(QObject* parent);

    main_screen_screenshot(QString file, QObject* parent);

private:
    void look();

    QString file_;
    QTimer poll_;
    QElapsedTimer shown_;
    QElapsedTimer pageChanged_;
    int page_ = -1;
};

}  // namespace vq::odr::renderer::standin
