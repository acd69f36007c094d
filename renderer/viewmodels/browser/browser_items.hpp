#pragma once

#include "models/browser/browser_filters.hpp"
#include "models/browser/browser_results.hpp"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <string_view>

// The entries the browser page lists: brands, banks, found sounds and the
// tags of the type columns, each filled from the host's record. GUI thread.
namespace vq::odr::renderer {

// A named entry of the brands list.
class Brand : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QString name READ name NOTIFY nameChanged FINAL)
    Q_PROPERTY(bool selected READ selected NOTIFY selectedChanged FINAL)

public:
    explicit Brand(QObject* parent = nullptr) : QObject(parent) {}

    QString name() const { return name_; }
    bool selected() const { return selected_; }
    // Host text; invalid UTF-8 shows replacement characters.
    void setName(std::string_view name);
    void setSelected(bool selected);

signals:
    void nameChanged();
    void selectedChanged();

private:
    QString name_;
    bool selected_ = false;
};

// A bank or a sub-bank.
class Bank : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QString name READ name NOTIFY nameChanged FINAL)
    Q_PROPERTY(bool selected READ selected NOTIFY selectedChanged FINAL)

public:
    explicit Bank(QObject* parent = nullptr) : QObject(parent) {}

    QString name() const { return name_; }
    bool selected() const { return selected_; }
    // Host text; invalid UTF-8 shows replacement characters.
    void setName(std::string_view name);
    void setSelected(bool selected);

signals:
    void nameChanged();
    void selectedChanged();

private:
    QString name_;
    bool selected_ = false;
};

class Product : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QString name READ name NOTIFY dataChanged FINAL)
    Q_PROPERTY(QUrl thumbnail READ thumbnail NOTIFY dataChanged FINAL)
    Q_PROPERTY(bool selected READ selected NOTIFY selectedChanged FINAL)

public:
    explicit Product(QObject* parent = nullptr) : QObject(parent) {}

    QString name() const { return name_; }
    // The spoken name; empty when the host gave none.
    const std::string& accessibleName() const { return accessibleName_; }
    // "image://vq_asset/<id>", or empty without a thumbnail.
    QUrl thumbnail() const { return thumbnail_; }
    bool selected() const { return selected_; }
    // Announced once when anything changed, and always without a spoken name.
    void setData(const models::product_item<protocol::device_asset_id>& product);
    void setSelected(bool selected);

signals:
    void dataChanged();
    void selectedChanged();

private:
    QString name_;
    std::string accessibleName_;
    QUrl thumbnail_;
    bool selected_ = false;
};

class Tag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QString name READ name NOTIFY dataChanged)
    Q_PROPERTY(State state READ state NOTIFY dataChanged)
    Q_PROPERTY(bool selected READ selected NOTIFY selectedChanged)

public:
    enum State { Active = 0, Dimmed = 1 };
    Q_ENUM(State)

    explicit Tag(QObject* parent = nullptr) : QObject(parent) {}

    QString name() const { return name_; }
    State state() const { return state_; }
    bool selected() const { return selected_; }
    // Name and state together, announced once when either changes.
    void setTagData(const models::tag_item& tag);
    void setSelected(bool selected);

signals:
    void dataChanged();
    void selectedChanged();

private:
    QString name_;
    State state_ = Active;
    bool selected_ = false;
};

// One found sound at its row of the result list.
class SoundResult : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QString name READ name NOTIFY dataChanged)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY dataChanged)
    Q_PROPERTY(bool isUser READ isUser NOTIFY dataChanged)
    Q_PROPERTY(IconType iconType READ iconType NOTIFY dataChanged)

public:
    enum IconType { None = 0, Keyboard = 1, Multi = 2 };
    Q_ENUM(IconType)

    explicit SoundResult(QObject* parent = nullptr) : QObject(parent) {}
    SoundResult(QObject* parent, int row, const models::device_sound_item& sound);

    int row() const { return row_; }
    QString name() const { return name_; }
    bool isFavorite() const { return isFavorite_; }
    bool isUser() const { return isUser_; }
    IconType iconType() const { return iconType_; }
    // Announced every time.
    void setSoundData(int row, const models::device_sound_item& sound);
    // A QML delegate still shows this result.
    bool bound() const;

signals:
    void dataChanged();

private:
    int row_ = 0;
    QString name_;
    bool isFavorite_ = false;
    bool isUser_ = false;
    IconType iconType_ = None;
};

}  // namespace vq::odr::renderer
