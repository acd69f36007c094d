#pragma once

#include <QObject>
#include <QString>

// What the mixer page needs of the plug-in chain page: the button row of the
// selected track's DAW plug-ins and the name of the selected one. GUI thread.
namespace vq::odr::renderer {

class ButtonViewModel;

class DawPluginChain : public QObject {
    Q_OBJECT

public:
    explicit DawPluginChain(QObject* parent = nullptr) : QObject(parent) {}

    // The row of the DAW chain's plug-ins; may be null.
    virtual ButtonViewModel* dawChainRow() const = 0;
    // Empty while no plug-in of a non-empty chain is selected.
    virtual QString selectedDawPluginName() const = 0;

signals:
    void selectedDawPluginChanged();
};

}  // namespace vq::odr::renderer
