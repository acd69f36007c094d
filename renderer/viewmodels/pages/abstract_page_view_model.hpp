#pragma once

#include <QObject>

// The base of every page the screen shows: one way to ask a page for the
// objects around its content (its button rows, its encoder row, its dialog
// and its screen-reader model). A page that has none returns null; a page
// emits the matching signal when what it returns changes. GUI thread.
namespace vq::odr::renderer {

class AbstractPageViewModel : public QObject {
    Q_OBJECT

public:
    explicit AbstractPageViewModel(QObject* parent = nullptr) : QObject(parent) {}

    // A PageButtonViewModel.
    virtual QObject* buttonRowModel() const { return nullptr; }
    // An ErpRowModel.
    virtual QObject* erpRowModel() const { return nullptr; }
    // A Dialog.
    virtual QObject* dialog() const { return nullptr; }
    // A ScreenViewModel.
    virtual QObject* screenModel() const { return nullptr; }

signals:
    void buttonRowModelChanged();
    void dialogChanged();
    void erpRowModelChanged();
    void screenModelChanged();
};

}  // namespace vq::odr::renderer
