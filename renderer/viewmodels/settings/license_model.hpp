#pragma once

#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"

#include <QDir>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The Licence tab of the settings page: the licence texts of the open-source
// packages on the board, one folder a package. The first encoder chooses the
// package, the eighth shows its texts. The folder is read once, when the tab
// is first shown. GUI thread.
namespace vq::odr::renderer {

struct LicenseEntry {
    QString package;
    QStringList files;
};

// The packages of the licence folder and their text files.
class LicenseBrowser : public QObject {
    Q_OBJECT

public:
    explicit LicenseBrowser(const QString& folder, QObject* parent = nullptr);

    // Reads the folder again; a missing one gives no packages.
    void load();
    const QList<LicenseEntry>& licenses() const { return licenses_; }
    // The texts of the entry's files, each followed by an empty line; files
    // that do not open are left out.
    static QString licenseText(const LicenseEntry& entry);

private:
    QDir folder_;
    const bool hasFolder_;
    QList<LicenseEntry> licenses_;
};

class LicenseModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(ErpParameter* currentLicenseSelector READ currentLicenseSelector CONSTANT)
    Q_PROPERTY(QString currentLicenseText READ currentLicenseText NOTIFY currentLicenseTextChanged)

public:
    enum Slot { Selector = 0, Text = 7 };

    explicit LicenseModel(const QString& folder, QObject* parent = nullptr);

    QObject* buttonRowModel() const override { return buttonRow_; }
    QObject* erpRowModel() const override { return erpRow_; }
    ErpParameter* currentLicenseSelector() const;
    QString currentLicenseText() const;
    int currentLicenseIndex() const { return index_; }
    int licenseCount() const { return static_cast<int>(browser_->licenses().size()); }
    bool loaded() const { return loaded_; }

    // Reads the folder unless it was read already.
    void load();
    // Within the packages; at either end nothing happens.
    void nextLicense();
    void previousLicense();
    void scrollBy(float amount) { emit scrollByRequested(amount); }

signals:
    void currentLicenseIndexChanged();
    void currentLicenseTextChanged();
    void scrollByRequested(float value);

private:
    void showSelection();

    QPointer<PageButtonViewModel> buttonRow_;
    QPointer<ErpRowModel> erpRow_;
    LicenseBrowser* const browser_;
    bool loaded_ = false;
    int index_ = 0;
};

}  // namespace vq::odr::renderer
