/*
 * Lists the packages of a licence folder and shows the texts of one at a time. LicenseBrowser
 * reads only names into its list; file contents are read when a package is selected. In
 * LicenseModel every change goes through currentLicenseIndexChanged: it runs showSelection(),
 * which sets both parameters, and the text parameter's signal then announces the new licence text.
 * Before load() the list is empty and the index stays at 0.
 */
#include "viewmodels/settings/license_model.hpp"

#include <spdlog/spdlog.h>

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

namespace vq::odr::renderer {
namespace {

const QString recipe_info = QStringLiteral("recipeinfo");

// The whole text of a file, or nothing when it does not open.
std::optional<QString> readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    return QTextStream(&file).readAll();
}

// A package whose only entry is a recipe marked closed source.
bool closedPackage(const QDir& package, const QStringList& entries)
{
    // Both conditions are needed: a closed recipe with any other file beside it is kept, since
    // that file may be a licence text.
    if (entries.size() != 1 || entries.front() != recipe_info) {
        return false;
    }
    const auto text = readText(package.filePath(recipe_info));
    return text && text->contains(QStringLiteral("LICENSE: CLOSED"));
}

}  // namespace

LicenseBrowser::LicenseBrowser(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder), hasFolder_(!folder.isEmpty())
{
    if (folder.isEmpty()) {
        spdlog::error("No license path provided");
    }
}

void LicenseBrowser::load()
{
    // Cleared before the folder is checked, so a folder that has gone leaves an empty list, not
    // the old one.
    licenses_.clear();
    // An empty path would name the working folder.
    if (!hasFolder_ || !folder_.exists()) {
        return;
    }
    const QStringList packages = folder_.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : packages) {
        const QDir package(folder_.filePath(name));
        // Subfolders are listed too, so a package with a recipe and a subfolder has two entries
        // and is not taken as closed. A subfolder may end up among the files; it does not open as
        // one, and licenseText() skips it.
        const QStringList entries = package.entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
        if (closedPackage(package, entries)) {
            continue;
        }
        LicenseEntry entry{name, {}};
        for (const QString& file : entries) {
            // The suffix is what follows the last dot: "zlib.h" is left out, while "COPYING" has
            // none and is kept. A package left with no files is still listed, with an empty text.
            const QString suffix = QFileInfo(file).suffix();
            if (suffix != QStringLiteral("h") && suffix != QStringLiteral("c") && file != recipe_info) {
                entry.files.append(package.filePath(file));
            }
        }
        licenses_.append(entry);
    }
}

QString LicenseBrowser::licenseText(const LicenseEntry& entry)
{
    QString text;
    for (const QString& path : entry.files) {
        if (const auto content = readText(path)) {
            text += *content + QStringLiteral("\n\n");
        }
    }
    return text;
}

// The browser is a child of the model and its pointer never changes, so it is used without a null
// check, unlike the two rows.
LicenseModel::LicenseModel(const QString& folder, QObject* parent)
    : AbstractPageViewModel(parent), browser_(new LicenseBrowser(folder, this))
{
    auto* row = new ButtonViewModel;
    buttonRow_ = new PageButtonViewModel(row, nullptr, this);
    row->setDualButtonState(0, QStringLiteral("License"), true, true, false);

    erpRow_ = new ErpRowModel(this);
    ErpParameter* selector = erpRow_->parameter(Selector);
    selector->setSectionName(QStringLiteral("License Agreement"));
    selector->setVisible(true);
    ErpParameter* text = erpRow_->parameter(Text);
    text->setSectionName(QStringLiteral("License Text"));
    text->setVisible(true);

    // Connected in the constructor, so the signal from load() already fills the parameters.
    connect(this, &LicenseModel::currentLicenseIndexChanged, this, &LicenseModel::showSelection);
    connect(text, &ErpParameter::valueStringChanged, this, &LicenseModel::currentLicenseTextChanged);
}

ErpParameter* LicenseModel::currentLicenseSelector() const
{
    return erpRow_ ? erpRow_->parameter(Selector) : nullptr;
}

QString LicenseModel::currentLicenseText() const
{
    return erpRow_ ? erpRow_->parameter(Text)->valueString() : QString();
}

void LicenseModel::load()
{
    if (loaded_) {
        return;
    }
    browser_->load();
    loaded_ = true;
    // The index is still the same, but the packages behind it are new; without this signal the
    // first one would not be shown.
    emit currentLicenseIndexChanged();
}

void LicenseModel::nextLicense()
{
    // With three packages the index stops at 2. With none the limit is -1, so 0 stays 0.
    if (index_ < licenseCount() - 1) {
        ++index_;
        emit currentLicenseIndexChanged();
    }
}

void LicenseModel::previousLicense()
{
    if (index_ > 0) {
        --index_;
        emit currentLicenseIndexChanged();
    }
}

void LicenseModel::showSelection()
{
    if (!erpRow_) {
        return;
    }
    const auto& licenses = browser_->licenses();
    // Outside the list, as with no packages, an empty entry is used, which blanks both name and
    // text.
    const LicenseEntry entry = index_ >= 0 && index_ < licenses.size() ? licenses[index_] : LicenseEntry{};
    erpRow_->parameter(Selector)->setValueString(entry.package, {});
    erpRow_->parameter(Text)->setValueString(LicenseBrowser::licenseText(entry), {});
}

}  // namespace vq::odr::renderer
