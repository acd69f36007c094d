#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// Host texts arrive as UTF-8; bytes that are not valid UTF-8 become
// replacement characters.
namespace vq::odr::renderer {

inline QString from_utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString from_utf8(const std::string& text)
{
    return from_utf8(std::string_view(text));
}

// Empty when absent.
inline QString from_utf8(const std::optional<std::string>& text)
{
    return text ? from_utf8(std::string_view(*text)) : QString();
}

}  // namespace vq::odr::renderer
