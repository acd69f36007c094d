/*
 * Checks the licence browser, the licence tab and the settings page against a small licence tree
 * written to a temporary folder. LicenseTree creates the files and SettingsPage adds a
 * SettingsModel that reads them, so the expected names and counts below follow from the tree.
 * Signal spies count how often a change is announced, since the screen depends on signals that
 * come neither too rarely nor too often.
 */
#include "viewmodels/settings/settings_model.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace vq::odr::renderer {
namespace {

std::shared_ptr<DeviceInfoModel> device_info()
{
    return std::make_shared<DeviceInfoModel>("2.1.0", "lumeros 5", "fw 7", "K61 MK3", "SN-0042");
}

void write(const QString& path, const QByteArray& text)
{
    // QFile does not create folders, so the package folder has to exist before the file is opened.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed assertion leaves only this helper; the constructor that called it goes on with the
    // next file. The file is closed and flushed by its destructor.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Per-package folders as the distribution installs them.
class LicenseTree : public ::testing::Test {
protected:
    // Each package stands for one case: source files beside a licence text, two texts in one
    // package, a closed package with and without a text of its own, and an open package without
    // any text.
    LicenseTree()
    {
        write(folder("alsa/COPYING"), "GPL text");
        write(folder("alsa/recipeinfo"), "LICENSE: GPL");
        write(folder("alsa/config.h"), "#define X");
        write(folder("alsa/main.c"), "int main;");
        write(folder("Boost/LICENSE_1_0.txt"), "Boost licence");
        write(folder("Boost/NOTICE"), "Notice");
        write(folder("secret/recipeinfo"), "LICENSE: CLOSED");
        write(folder("zlib/recipeinfo"), "LICENSE: Zlib");
        write(folder("mixed/recipeinfo"), "LICENSE: CLOSED");
        write(folder("mixed/README"), "open part");
    }

    QString folder(const QString& path = {}) const { return dir.filePath(QStringLiteral("licenses/") + path); }

    // Declared first, so the application object exists before the models of the tests and outlives
    // them.
    testing::qt_application app;
    QTemporaryDir dir;
};

TEST_F(LicenseTree, ListsOpenPackagesWithTheirTextFilesByName)
{
    LicenseBrowser browser(folder());
    browser.load();
    QStringList names;
    for (const LicenseEntry& entry : browser.licenses()) {
        names.append(entry.package);
    }
    // Sorted by name without regard to case; the closed package is left out.
    EXPECT_EQ(names, QStringList({"alsa", "Boost", "mixed", "zlib"}));
    // The recipe file and the two source files are not licence texts and stay out of the list.
    EXPECT_EQ(browser.licenses()[0].files, QStringList({folder("alsa/COPYING")}));
    EXPECT_EQ(LicenseBrowser::licenseText(browser.licenses()[0]), "GPL text\n\n");
    // Each text is followed by an empty line, so two files join into one readable block.
    EXPECT_EQ(LicenseBrowser::licenseText(browser.licenses()[1]), "Boost licence\n\nNotice\n\n");
    EXPECT_EQ(LicenseBrowser::licenseText(browser.licenses()[2]), "open part\n\n");
    // zlib has only its recipe file: the package is still listed, with an empty text.
    EXPECT_TRUE(browser.licenses()[3].files.isEmpty());
    EXPECT_EQ(LicenseBrowser::licenseText(browser.licenses()[3]), "");

    // A folder that does not exist and an empty folder name both give an empty list instead of a
    // failure.
    LicenseBrowser missing(folder("nothing-here"));
    missing.load();
    EXPECT_TRUE(missing.licenses().isEmpty());
    LicenseBrowser none(QString{});
    none.load();
    EXPECT_TRUE(none.licenses().isEmpty());
}

TEST_F(LicenseTree, LicenceTabMovesOneLicenceAtATimeWithinTheList)
{
    LicenseModel licenses(folder());
    // Nothing is read before load(), so the text and the selector start empty.
    EXPECT_EQ(licenses.currentLicenseText(), "");
    EXPECT_EQ(licenses.currentLicenseSelector()->valueString(), "");
    QSignalSpy index(&licenses, &LicenseModel::currentLicenseIndexChanged);
    QSignalSpy text(&licenses, &LicenseModel::currentLicenseTextChanged);
    licenses.load();
    // The second load must not announce the index again.
    licenses.load();
    EXPECT_EQ(index.count(), 1);
    EXPECT_EQ(licenses.currentLicenseSelector()->valueString(), "alsa");
    EXPECT_EQ(licenses.currentLicenseText(), "GPL text\n\n");
    // Only a lower bound: the test leaves open how often the text is announced during loading.
    EXPECT_GE(text.count(), 1);

    // Already at the first licence, so the index stays and no signal comes.
    licenses.previousLicense();
    EXPECT_EQ(index.count(), 1);
    // Five steps over four packages: the index goes 0, 1, 2, 3 and then stays. Three real moves
    // plus the one signal from loading make the four expected below.
    for (int i = 0; i < 5; ++i) {
        licenses.nextLicense();
    }
    EXPECT_EQ(licenses.currentLicenseIndex(), 3);
    EXPECT_EQ(index.count(), 4);
    EXPECT_EQ(licenses.currentLicenseSelector()->valueString(), "zlib");

    QSignalSpy scroll(&licenses, &LicenseModel::scrollByRequested);
    licenses.scrollBy(-0.5F);
    ASSERT_EQ(scroll.count(), 1);
    EXPECT_FLOAT_EQ(scroll.at(0).at(0).toFloat(), -0.5F);
}

class SettingsPage : public LicenseTree {
protected:
    // Built after the LicenseTree constructor has written the files, because a base class is
    // constructed before the members of the derived one.
    SettingsModel model{device_info(), folder()};
};

TEST_F(SettingsPage, PageOperationsFollowTheTabInFront)
{
    using Tab = SettingsModel::SettingsTab;
    // The dialog pointers are taken before any view state is set. They stay valid for the
    // comparison because the states in the loop carry no dialog bytes, so the General tab keeps
    // offering the same dialog.
    struct Case {
        Tab tab;
        AbstractPageViewModel* page;
        QObject* dialog;
    };
    for (const Case& c : {Case{Tab::Hardware, model.hardwareSettingsModel(), model.hardwareSettingsModel()->dialog()},
                          Case{Tab::Keybed, model.keybedSettingsModel(), nullptr},
                          Case{Tab::AccessMidiTemplate, model.accessMidiTemplateModel(), nullptr},
                          Case{Tab::General, model.generalSettingsModel(), model.generalSettingsModel()->dialog()},
                          Case{Tab::UsageData, model.usageDataModel(), nullptr},
                          Case{Tab::License, model.licenseModel(), nullptr}}) {
        model.setViewState(static_cast<std::uint32_t>(c.tab));
        EXPECT_EQ(model.tab(), static_cast<int>(c.tab));
        EXPECT_EQ(model.buttonRowModel(), c.page->buttonRowModel());
        EXPECT_EQ(model.erpRowModel(), c.page->erpRowModel());
        EXPECT_EQ(model.dialog(), c.dialog);
    }
    // No tab has the number 9, so the page answers with null.
    model.setViewState(9);
    EXPECT_EQ(model.buttonRowModel(), nullptr);
    EXPECT_EQ(model.dialog(), nullptr);
}

TEST_F(SettingsPage, ViewStateSignalsByChangedByte)
{
    QSignalSpy viewState(&model, &SettingsModel::viewStateModelChanged);
    QSignalSpy dialog(&model, &AbstractPageViewModel::dialogChanged);
    QSignalSpy row(&model, &AbstractPageViewModel::erpRowModelChanged);
    // The screen's header shows the buttons of the tab in front.
    QSignalSpy buttons(&model, &AbstractPageViewModel::buttonRowModelChanged);

    // Tab 0 is also the initial tab, so only the dialog byte differs and the row signals stay
    // silent.
    model.setViewState(0x00000100);  // the reboot dialog on the Hardware tab
    EXPECT_EQ(viewState.count(), 1);
    EXPECT_EQ(dialog.count(), 1);
    EXPECT_EQ(row.count(), 0);
    EXPECT_EQ(buttons.count(), 0);
    EXPECT_TRUE(qobject_cast<Dialog*>(model.hardwareSettingsModel()->dialog())->showing());

    // Byte 1 is 0 again, which closes the reboot dialog, while byte 2 opens the factory reset and
    // the low byte moves to tab 3.
    model.setViewState(0x00010003);  // the General tab with its factory-reset dialog
    EXPECT_EQ(row.count(), 1);
    EXPECT_EQ(buttons.count(), 1);
    EXPECT_FALSE(qobject_cast<Dialog*>(model.hardwareSettingsModel()->dialog())->showing());
    EXPECT_TRUE(model.generalSettingsModel()->factoryResetDialog()->showing());
    EXPECT_EQ(model.dialog(), model.generalSettingsModel()->factoryResetDialog());
    // With both General dialogs set, the experimental-features dialog comes first. The tab is
    // still 3, so the row counts do not move.
    model.setViewState(0x01010003);
    EXPECT_EQ(model.dialog(), model.generalSettingsModel()->experimentalFeaturesDialog());
    EXPECT_EQ(row.count(), 1);
    EXPECT_EQ(buttons.count(), 1);
    EXPECT_EQ(viewState.count(), 3);
}

TEST_F(SettingsPage, LicenceTextsLoadOnceWhenTheTabIsFirstShown)
{
    EXPECT_FALSE(model.licenseModel()->loaded());
    QSignalSpy index(model.licenseModel(), &LicenseModel::currentLicenseIndexChanged);
    model.setViewState(5);
    model.setViewState(0);
    // The second visit calls load() again, yet the index is announced only once.
    model.setViewState(5);
    EXPECT_TRUE(model.licenseModel()->loaded());
    EXPECT_EQ(index.count(), 1);
    EXPECT_EQ(model.licenseModel()->licenseCount(), 4);
}

TEST_F(SettingsPage, ModelDataReachesEveryTabAndIsAnnouncedEveryTime)
{
    QSignalSpy data(&model, &SettingsModel::modelDataChanged);
    odr::pmx::settings::settings_model_data settings;
    settings.experimental_features_enabled = true;
    settings.usage_data_tracking_enabled = true;
    settings.keyglow_enabled = false;
    settings.velocity_curve = odr::pmx::settings::velocity_curve::hard1;
    settings.active_midi_template = "My Template";
    model.setModelData(settings);
    // The same data a second time still counts, unlike in setActiveMidiTemplate(), which compares
    // first.
    model.setModelData(settings);
    EXPECT_EQ(data.count(), 2);
    EXPECT_EQ(model.activeMidiTemplate(), "My Template");
    EXPECT_EQ(model.usageDataModel()->dataTrackingParam()->valueString(), "Yes");
    EXPECT_EQ(model.keybedSettingsModel()->parameters()->parameter(0)->valueString(), "Hard 1");
    EXPECT_EQ(model.hardwareSettingsModel()->parameters()->parameter(4)->valueString(), "Off");
    auto* general = qobject_cast<PageButtonViewModel*>(model.generalSettingsModel()->buttonRowModel());
    // The switch for experimental features sits in the shift state of the button row.
    EXPECT_TRUE(general->shiftState()->button(GeneralSettingsModel::Experimental)->checked());

    model.setActiveMidiTemplate("My Template");
    EXPECT_EQ(data.count(), 2);
    // Goes through the property system as QML does, and so through the WRITE setter.
    model.setProperty("activeMidiTemplate", "Other");
    EXPECT_EQ(data.count(), 3);
    EXPECT_EQ(model.activeMidiTemplate(), "Other");
}

}  // namespace
}  // namespace vq::odr::renderer
