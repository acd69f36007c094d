/*
 * The constructor only passes the parent on to QObject, which then owns the style.
 */
#include "qml/text_style/text_style.hpp"

namespace vq::odr::renderer {

TextStyle::TextStyle(QObject* parent) : QObject(parent) {}

}  // namespace vq::odr::renderer
