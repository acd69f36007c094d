#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

// The factory test page: a full-screen colour and the result of the board's
// self-test program. The coprocessor's control commands set the colour
// (300) and start the self-test (301). The program runs on a pool thread,
// one run at a time, for at most a minute; its result comes back to the GUI
// thread: green for exit code 0, red otherwise, with its output and exit
// code. A run that cannot start or overruns changes nothing. GUI thread.
namespace vq::odr::renderer {

class FactoryTestModel : public QObject {
    Q_OBJECT
    // The QML type of TarnCore 1.0, made by the program only (registered with
    // the module's types).
    Q_CLASSINFO("QML.Element", "FactoryTestModel")
    Q_CLASSINFO("QML.Creatable", "false")
    Q_CLASSINFO("QML.UncreatableReason", "created from c++")
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(QString selfTestResult READ selfTestResult WRITE setSelfTestResult NOTIFY changed)
    Q_PROPERTY(int selfTestExitCode READ selfTestExitCode WRITE setSelfTestExitCode NOTIFY changed)

public:
    static constexpr const char* self_test_program = "/usr/bin/vq-pmx-mk3-self-tests";
    static constexpr int self_test_time_limit_ms = 60000;
    // Output beyond this many bytes is not kept (the newest bytes are).
    static constexpr std::size_t self_test_output_limit = 65536;

    explicit FactoryTestModel(QObject* parent = nullptr);

    QColor color() const { return color_; }
    QString selfTestResult() const { return selfTestResult_; }
    int selfTestExitCode() const { return selfTestExitCode_; }

    // From QML: `changed` only when the value differs.
    void setColor(const QColor& color);
    void setSelfTestResult(const QString& result);
    void setSelfTestExitCode(int exitCode);

    // An opaque colour; `changed` every time.
    void setColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // Starts the self-test unless one runs already (logged).
    void runSelfTest();
    bool selfTestRunning() const { return *running_; }

signals:
    void changed();

private:
    void takeSelfTestResult(int exitCode, const QString& output);

    QColor color_;
    QString selfTestResult_;
    int selfTestExitCode_ = 0;
    // Shared with the running job, which may outlive the model.
    std::shared_ptr<bool> running_ = std::make_shared<bool>(false);
};

}  // namespace vq::odr::renderer
