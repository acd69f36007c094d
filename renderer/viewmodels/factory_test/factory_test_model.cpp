#include "viewmodels/factory_test/factory_test_model.hpp"

#include "base/os/system_calls.hpp"
#include "viewmodels/store_and_notify.hpp"
#include "vqcore/board_root.hpp"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <spdlog/spdlog.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vq::odr::renderer {

FactoryTestModel::FactoryTestModel(QObject* parent) : QObject(parent) {}

void FactoryTestModel::setColor(const QColor& color)
{
    store_and_notify(this, color_, color, &FactoryTestModel::changed);
}

void FactoryTestModel::setSelfTestResult(const QString& result)
{
    store_and_notify(this, selfTestResult_, result, &FactoryTestModel::changed);
}

void FactoryTestModel::setSelfTestExitCode(int exitCode)
{
    store_and_notify(this, selfTestExitCode_, exitCode, &FactoryTestModel::changed);
}

void FactoryTestModel::setColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    color_ = QColor(red, green, blue);
    emit changed();
}

void FactoryTestModel::runSelfTest()
{
    if (*running_) {
        spdlog::warn("FactoryTestModel::runSelfTest: the self-test runs already");
        return;
    }
    const std::string program = os::board_path(self_test_program);
    if (!std::filesystem::exists(program)) {
        spdlog::error("FactoryTestModel::runSelfTest: {} could not be started: it does not exist", program);
        return;
    }
    *running_ = true;
    QPointer<FactoryTestModel> model(this);
    // The flag is only touched on the GUI thread.
    QThreadPool::globalInstance()->start([model, running = running_, program] {
        const std::vector<std::string> argv{program};
        const auto limit = std::chrono::milliseconds(self_test_time_limit_ms);
        const os::process_result result = os::sys().run(argv, limit, self_test_output_limit);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [model, running, result, argv, limit] {
            *running = false;
            if (result.timed_out) {
                spdlog::warn("FactoryTestModel::runSelfTest: {}", os::time_limit_text(argv, limit));
            } else if (result.exit_code < 0 && result.signal == 0) {
                spdlog::error("FactoryTestModel::runSelfTest: {} could not be started", argv.front());
            } else if (model) {
                model->takeSelfTestResult(result.signal != 0 ? -1 : result.exit_code,
                                          QString::fromStdString(result.output));
            }
        });
    });
}

void FactoryTestModel::takeSelfTestResult(int exitCode, const QString& output)
{
    color_ = exitCode == 0 ? QColor(0, 255, 0) : QColor(255, 0, 0);
    selfTestResult_ = output;
    selfTestExitCode_ = exitCode;
    emit changed();
}

}  // namespace vq::odr::renderer
