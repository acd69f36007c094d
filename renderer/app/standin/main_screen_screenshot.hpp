#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Once the renderer's main screen is shown and its page has settled, its
// picture is written once to a PNG file (logged, also when it cannot be
// written): the file of VQ_STANDIN_SCREENSHOT, and those of the phrase
// player's screenshot lines. GUI thread, unless said otherwise.
namespace vq::odr::renderer::standin {

class main_screen_screenshot : public QObject {
public:
    // The file of VQ_STANDIN_SCREENSHOT, or nothing when it is unset.
    static void startFromEnvironment(QObject* parent);
    // From any thread: a screenshot made on the thread of `parent`, which
    // calls `taken` once it is written or could not be; never when `parent`
    // goes first.
    static void take(QObject* parent, QString file, std::function<void()> taken);

    // Goes once the picture is written.
    main_screen_screenshot(QString file, QObject* parent, std::function<void()> taken = {});

private:
    void look();

    QString file_;
    std::function<void()> taken_;
    QTimer poll_;
    QElapsedTimer shown_;
    QElapsedTimer pageChanged_;
    int page_ = -1;
};

}  // namespace vq::odr::renderer::standin
