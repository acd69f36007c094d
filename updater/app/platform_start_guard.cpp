#include "app/display_check.hpp"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace VQ {
namespace {

// A message held back, with copies of what its context points to.
struct HeldMessage {
    QtMsgType type;
    std::string file;
    std::string function;
    std::string category;
    int line;
    QString text;
};

std::vector<HeldMessage>& heldMessages()
{
    static std::vector<HeldMessage> held;
    return held;
}

char const* failureLine = nullptr;

void holdOrEnd(QtMsgType type, QMessageLogContext const& context, QString const& text)
{
    if (type == QtFatalMsg) {
        for (auto const& message : heldMessages()) {
            const QMessageLogContext heldContext(message.file.c_str(), message.line, message.function.c_str(),
                                                 message.category.c_str());
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(message.type, heldContext, message.text)));
        }
        std::fprintf(stderr, "%s\n", failureLine);
        std::fflush(stderr);
        std::_Exit(kNoDisplayExitCode & 0xFF);  // Qt would abort once this returns
    }
    const auto copy = [](char const* text) { return std::string(text ? text : ""); };
    heldMessages().push_back({type, copy(context.file), copy(context.function), copy(context.category),
                              context.line, text});
}

}  // namespace

PlatformStartGuard::PlatformStartGuard(char const* failure)
{
    failureLine = failure;
    qInstallMessageHandler(holdOrEnd);
}

void PlatformStartGuard::dropHeldMessages()
{
    heldMessages().clear();
}

PlatformStartGuard::~PlatformStartGuard()
{
    qInstallMessageHandler(nullptr);
    for (auto const& message : heldMessages()) {
        const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                         message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    heldMessages().clear();
}

}  // namespace VQ
