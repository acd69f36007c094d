#pragma once

#include <QString>
#include <QtGlobal>

#include <fmt/format.h>

#include <string_view>

// Qt's own diagnostics (QML errors, platform and scene-graph messages) in the
// renderer's log: each Qt message goes to the default logger at the matching
// level, with the message's source location.
namespace vq::odr::renderer {

// Installs qtMessageToLog as Qt's message handler, then lowers every logger
// to debug when the default logger is above debug (trace and debug stay).
void installQtMessageHandler();

// The handler: "{category}: {message}" or, without a category, the message.
// Any thread.
void qtMessageToLog(QtMsgType type, const QMessageLogContext& context, const QString& message);

}  // namespace vq::odr::renderer

// Formats a QString as its UTF-8 text, with the usual string format specs.
template <>
struct fmt::formatter<QString> : fmt::formatter<std::string_view> {
    template <class FormatContext>
    auto format(const QString& text, FormatContext& context) const -> decltype(context.out())
    {
        const QByteArray utf8 = text.toUtf8();
        return fmt::formatter<std::string_view>::format(
            std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), context);
    }
};
