#pragma once

#include <QByteArray>

#include <filesystem>
#include <optional>

// A PNG's text chunks (tEXt, zTXt, iTXt): the reader inflates each before the
// pixels and the picture keeps their text, though nothing on the screen
// shows it.
namespace vq::odr::renderer {

// The bytes of the file without its text chunks, or nothing when it is no
// regular file, no PNG or holds none (then the file is read as it is). Only
// the chunks' headers are read to find them.
std::optional<QByteArray> pngWithoutText(const std::filesystem::path& path);

}  // namespace vq::odr::renderer
