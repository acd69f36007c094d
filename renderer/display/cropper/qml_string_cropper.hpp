#pragma once

#include "display/cropper/crop_engine.hpp"

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The QML singleton "StringCropper" of TarnCore 1.0: text items that must
// fit a name into a pixel width ask it for the shortened name. The engine
// makes the one instance when QML first names it and owns it; GUI thread.
namespace vq::odr::renderer {

class QMLStringCropper : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(StringCropper)
    QML_SINGLETON

public:
    QMLStringCropper();

    // How many characters of any text always fit into `width` in the font.
    Q_INVOKABLE qsizetype maxStringLengthWithoutCropping(const QFont&, int width);
    // The text shortened until it fits; empty for an empty text or a width
    // of 0 or less.
    Q_INVOKABLE QString cropString(const QString&, const QFont&, int width);

    const CropEngine& engine() const { return m_engine; }

private:
    CropEngine m_engine;
};

}  // namespace vq::odr::renderer
