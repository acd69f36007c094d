#pragma once

#include "models/browser/browser_filters.hpp"
#include "viewmodels/buttons/screen_buttons.hpp"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

// The browser's file-type filter on a dual button of the page's default row:
// the current type's name with arrows towards the neighbouring types. The
// button belongs to the row; this model only writes it. QML sees it only
// through the button: it has no QML name. GUI thread.
namespace vq::odr::renderer {

class FiletypeModel : public QObject {
    Q_OBJECT
    QML_UNCREATABLE("created from c++")

public:
    // Disables both halves of the button.
    explicit FiletypeModel(DualScreenButton* button, QObject* parent = nullptr);

    // An empty list hides the button and keeps the names known before.
    void setFileTypes(const models::carousel_filter<models::filetype_item>& fileTypes);
    // Shows the known name at the index; an index outside them is ignored.
    void showFileType(std::int32_t index);

    const QStringList& names() const { return names_; }

private:
    QPointer<DualScreenButton> button_;
    QStringList names_;
};

}  // namespace vq::odr::renderer
