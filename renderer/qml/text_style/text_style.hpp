#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One named text style of the screen: the font family, style name ("Regular",
// "Light"), pixel size and capitalization (a QFont::Capitalization value, 0
// mixed case) that a text component takes as a whole. The font singleton of
// the QML resources creates one per style. GUI thread.
namespace vq::odr::renderer {

class TextStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int capitalization MEMBER capitalization_ NOTIFY capitalizationChanged)
    Q_PROPERTY(QString family MEMBER family_ NOTIFY familyChanged)
    Q_PROPERTY(int size MEMBER size_ NOTIFY sizeChanged)
    Q_PROPERTY(QString styleName MEMBER styleName_ NOTIFY styleNameChanged)

public:
    explicit TextStyle(QObject* parent = nullptr);

signals:
    void capitalizationChanged();
    void familyChanged();
    void sizeChanged();
    void styleNameChanged();

private:
    int capitalization_ = 0;
    QString family_;
    int size_ = 0;
    QString styleName_;
};

}  // namespace vq::odr::renderer
