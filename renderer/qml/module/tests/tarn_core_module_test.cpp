/*
 * Checks the registered module from outside: a real engine compiles small QML sources, and the
 * error texts, objects and meta-types that result are compared with one table of names. That table
 * drives the creation, pointer-type and completeness tests, so a type added to the module must be
 * entered there and the asserted size raised. The fixture builds a fresh application and engine
 * for a test, while type registration is shared by the whole process; the tests that look up
 * meta-types therefore import the module first. The qmldir test stands apart and reads the
 * embedded resource without an engine.
 */
#include "qml/module/tarn_core.hpp"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QMetaType>
#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The module TarnCore 1.0 as QML meets it: which names it registers, which
// QML may create and why not, the pointer types it gives the meta-type
// system, and its qmldir with the files it names.
namespace vq::odr::renderer {
namespace {

// One row of the table. {"DialogModel", "Dialog"} is written DialogModel in QML and has the
// pointer type vq::odr::renderer::Dialog*; {"Bank"} leaves cls null and uses one name for both.
struct registered_type {
    const char* name;
    // The class behind it, in vq::odr::renderer, when it is named otherwise.
    const char* cls = nullptr;
};

// In registration order.
const std::vector<registered_type> registered{
    {"AbstractScreenButton"}, {"AccessMidiTemplateModel"}, {"ArpEngineModel"}, {"ArpModel"}, {"Bank"},
    {"BankModel"}, {"BaseErpValueModel"}, {"Brand"}, {"BrandModel"}, {"BrowserModel"}, {"ButtonViewModel"},
    {"ButtonsAndKnobsSelector"}, {"ButtonsAndKnobsSettingsModel"}, {"CollapsedMenuErpValueModel"}, {"ColorList"},
    {"DeviceInfoErpValueModel"}, {"DeviceInfoModel"}, {"Dial"}, {"DialogModel", "Dialog"}, {"DiscreteErpValueModel"},
    {"DualScreenButton"}, {"ErpParameter"}, {"ErpRowModel"}, {"ErpTouchStateViewModel"}, {"ExternalArpEngineModel"},
    {"ExternalScaleEngineModel"}, {"FactoryTestModel"}, {"GeneralSettingsModel"}, {"GlobalNotificationModel"},
    {"GlobalViewStateViewModel"}, {"HardwareSettingsModel"}, {"HorizontalDiscreteIndicator"},
    {"HorizontalIndicator"}, {"IconToggleErpValueModel"}, {"InstanceClientStateModel"},
    {"JoycoderKeyboardViewModel"}, {"KeybedSettingsModel"}, {"KeyzoneAssignment"}, {"KeyzonesSettingsModel"},
    {"KnobErpValueModel"}, {"LicenseModel"}, {"MenuErpValueModel"}, {"MidiTemplateBrowser", "MidiTemplateBrowserModel"},
    {"MidiTemplateEditorModel"}, {"MidiTemplateGeneralSettingsModel"}, {"MidiTemplateItem"},
    {"MidiTemplateListModel"}, {"MixerChannel"}, {"MixerModel"}, {"VTSParameterPageModel"}, {"NoteRangeErpValue"},
    {"NotificationDialog"}, {"NumberDisplayDiscreteErpValueModel"}, {"OnBoardScaleEngineModel"},
    {"OnboardArpEngineModel"}, {"Pages"}, {"PedalsSettingsModel"}, {"PercentageDiscreteErpValueModel"},
    {"PluginChainModel"}, {"PowerButton"}, {"PowerToggleErpValueModel"}, {"Product"}, {"ProductModel"},
    {"StringCropper", "QMLStringCropper"}, {"RendererInterface"}, {"ScaleEngineModel"}, {"ScaleMode"},
    {"SettingsModel"}, {"SingleScreenButton"}, {"FluxplayFloatRangeErpValue"}, {"FluxplayModel"},
    {"FluxplayNoteRangeErpValue"}, {"SoundModel"}, {"SoundResult"}, {"StandaloneMIDIViewModel"}, {"Tag"},
    {"TagModel"}, {"TempoConfigModel"}, {"TextInputViewModel"}, {"TextStyle"}, {"ToggleErpValueModel"},
    {"TouchstripWheelsSettingsModel"}, {"UsageDataModel"}, {"ValueErpValueModel"}, {"VisualSlider"},
};

// Members are built from top to bottom before the constructor body and destroyed in reverse, so
// the engine is created after the application and is gone before it.
class TarnCoreModule : public ::testing::Test {
protected:
    TarnCoreModule()
    {
        // Runs again for each test of the fixture. The engine exists by now but has imported
        // nothing, so the call still comes before its first import.
        registerTarnCoreTypes();
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    // The errors of making `qml`; empty when it was made.
    std::string make(const QByteArray& qml)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport TarnCore 1.0\n" + qml, QUrl(QStringLiteral("qrc:/module_test/Test.qml")));
        if (!component.isReady()) {
            return component.errorString().toStdString();
        }
        // Deleted on return, so make only tells whether creation works; tests that need the object
        // build their own component.
        const std::unique_ptr<QObject> object(component.create());
        return object ? std::string() : component.errorString().toStdString();
    }

    // QGuiApplication keeps referring to argc and argv while it lives, so they are members
    // declared ahead of app. The array holds four letters and the terminating null.
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
    QQmlEngine engine;
};

// Splits the 85 names into 7 that can be created, one singleton and 77 that must refuse with their
// reason. A type that becomes creatable by accident gives an empty error, in which the reason is
// not found.
TEST_F(TarnCoreModule, OnlyTheItemsTextStyleAndThePluginChainMayBeCreatedEveryOtherTypeSaysWhyNot)
{
    ASSERT_EQ(registered.size(), 85U);
    const std::vector<std::string> creatable{"Dial", "HorizontalDiscreteIndicator", "HorizontalIndicator",
                                             "PowerButton", "VisualSlider", "TextStyle", "PluginChainModel"};
    for (const auto& type : registered) {
        const std::string name = type.name;
        // A singleton is read by its name, not written as an object with braces, so it fits
        // neither group.
        if (name == "StringCropper") {
            continue;
        }
        const std::string error = make(QByteArray(type.name) + " {}\n");
        if (std::ranges::find(creatable, name) != creatable.end()) {
            EXPECT_EQ(error, "") << name;
            continue;
        }
        // The reason is the whole message of its line; the tag list's has a
        // trailing blank.
        const std::string reason = name == "TagModel" ? " created from c++ \n" : " created from c++\n";
        // errorString ends a message with a line break, so a reason that went on after "c++" would
        // not match.
        EXPECT_NE(error.find(reason), std::string::npos) << name << ": " << error;
    }
}

// Unlike a type that refuses creation, these names must be unknown to the engine. The last three
// are the classes behind DialogModel, MidiTemplateBrowser and StringCropper.
TEST_F(TarnCoreModule, ClassesOutsideTheModuleAndRenamedClassesAreNoTypes)
{
    for (const char* name : {"DeviceDisplayModel", "DisplayRenderer", "AbstractPageViewModel", "FiletypeModel",
                             "VTSGroupModel", "ScreenManager", "DisplayAccessibleMediator", "Dialog",
                             "MidiTemplateBrowserModel", "QMLStringCropper"}) {
        const std::string error = make(QByteArray(name) + " {}\n");
        EXPECT_NE(error.find("is not a type"), std::string::npos) << name << ": " << error;
    }
}

TEST_F(TarnCoreModule, TheCropperIsOneObjectPerEngine)
{
    // The check against null is needed because two null properties would also compare equal.
    const QByteArray twice = "Item {\n"
                             "    property QtObject first: StringCropper\n"
                             "    property QtObject second: StringCropper\n"
                             "    property bool same: first === second && first !== null\n"
                             "}\n";
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport TarnCore 1.0\n" + twice, QUrl(QStringLiteral("qrc:/module_test/A.qml")));
    const std::unique_ptr<QObject> first(component.create());
    ASSERT_NE(first, nullptr) << component.errorString().toStdString();
    EXPECT_TRUE(first->property("same").toBool());

    QQmlEngine other;
    // Import paths belong to one engine, so the fixture's setting does not reach this one.
    other.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent again(&other);
    again.setData("import QtQuick\nimport TarnCore 1.0\n" + twice, QUrl(QStringLiteral("qrc:/module_test/B.qml")));
    const std::unique_ptr<QObject> second(again.create());
    ASSERT_NE(second, nullptr) << again.errorString().toStdString();
    // The first object is still alive, so its address cannot have been reused: different pointers
    // do mean two objects.
    EXPECT_NE(first->property("first").value<QObject*>(), second->property("first").value<QObject*>());
}

TEST_F(TarnCoreModule, QmlCropsNamesThroughTheCropper)
{
    // Both calls name a family and a pixel size, so the results do not hang on the application's
    // default font. The cropped name is no plain cut: the last five letters come back with a
    // capital C.
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import TarnCore 1.0
Item {
    property string cropped: StringCropper.cropString("Violoncello", Qt.font({family: "DejaVu Sans", pixelSize: 14}), 60)
    property int always: StringCropper.maxStringLengthWithoutCropping(Qt.font({family: "DejaVu Sans", pixelSize: 14}), 200)
}
)",
                      QUrl(QStringLiteral("qrc:/module_test/Cropper.qml")));
    const std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(object->property("cropped").toString(), QStringLiteral("Cello"));
    EXPECT_GT(object->property("always").toInt(), 0);
}

TEST_F(TarnCoreModule, EveryClassesPointerTypeResolvesByItsQualifiedNameOnceImported)
{
    // The import runs the type registration. Without it the result would depend on an earlier test
    // in the same process having imported the module.
    ASSERT_EQ(make("Item {}\n"), "");
    // Has no row in the table because it has no QML name; registerTarnCoreTypes registers its
    // pointer type directly.
    std::vector<std::string> classes{"AbstractPageViewModel"};
    for (const auto& type : registered) {
        classes.emplace_back(type.cls != nullptr ? type.cls : type.name);
    }
    for (const auto& cls : classes) {
        const std::string pointer = "vq::odr::renderer::" + cls + "*";
        EXPECT_TRUE(QMetaType::fromName(pointer.c_str()).isValid()) << pointer;
    }
}

// Every class of the program that QML knows by a name of TarnCore, and
// every name of the table, found by the meta-types the program registered.
TEST_F(TarnCoreModule, ExactlyTheTablesNamesAreRegistered)
{
    ASSERT_EQ(make("Item {}\n"), "");
    std::set<std::string> expected;
    // qmlTypeId is negative for an unknown name, so a row the module lacks fails here. The
    // comparison of the sets catches the reverse, a registered class without a row.
    for (const auto& type : registered) {
        expected.emplace(type.name);
        EXPECT_GE(qmlTypeId("TarnCore", 1, 0, type.name), 0) << type.name;
    }
    std::set<std::string> found;
    // Ids of registered meta-types are handed out one after the other.
    for (int id = QMetaType::User; id < QMetaType::User + 100000; ++id) {
        if (!QMetaType::isRegistered(id)) {
            continue;
        }
        // Types without a meta-object are passed over. A pointer type leads to the meta-object of
        // its class, and the set merges several meta-types of one class.
        const QMetaObject* meta = QMetaType(id).metaObject();
        if (meta == nullptr || !QByteArray(meta->className()).startsWith("vq::odr::renderer::")) {
            continue;
        }
        // The declared name, or the class's own where none is declared.
        const int info = meta->indexOfClassInfo("QML.Element");
        // For the class Dialog this yields "Dialog", which its declared name DialogModel then
        // replaces; a class declared "auto" keeps the stripped name.
        QByteArray name = QByteArray(meta->className()).mid(std::string_view("vq::odr::renderer::").size());
        if (info >= 0 && QByteArray(meta->classInfo(info).value()) != "auto") {
            name = meta->classInfo(info).value();
        }
        if (qmlTypeId("TarnCore", 1, 0, name.constData()) >= 0) {
            found.emplace(name.toStdString());
        }
    }
    EXPECT_EQ(found, expected);
}

TEST(TarnCoreQmldir, StartsWithItsSevenLinesAndNamesOnlyFilesThatAreThereAndNoCompiledCache)
{
    QFile qmldir(QStringLiteral(":/qt/qml/TarnCore/qmldir"));
    ASSERT_TRUE(qmldir.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(qmldir.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const QStringList header{"module TarnCore",
                             "linktarget TarnPluginCore",
                             "optional plugin TarnPluginCore",
                             "classname TarnCorePlugin",
                             "typeinfo odr_renderer_pmx.qmltypes",
                             "depends QtQuick",
                             "prefer :/qt/qml/TarnCore/"};
    ASSERT_GE(lines.size(), header.size());
    EXPECT_EQ(lines.mid(0, header.size()), header);

    int singletons = 0;
    const QStringList components = lines.mid(header.size());
    // A line holds name, version and path, with "singleton" optionally in front. Removing that
    // word leaves three words in both forms.
    for (const QString& line : components) {
        QStringList words = line.split(u' ');
        if (words.front() == QStringLiteral("singleton")) {
            ++singletons;
            words.removeFirst();
        }
        // Fatal, because the checks below index the second and third word.
        ASSERT_EQ(words.size(), 3) << line.toStdString();
        EXPECT_EQ(words[1], QStringLiteral("1.0")) << line.toStdString();
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/qt/qml/TarnCore/") + words[2])) << line.toStdString();
        // The slash makes the whole file name equal the type name: Foo with dir/Foo.qml passes,
        // with dir/MyFoo.qml it fails.
        EXPECT_TRUE(words[2].endsWith(QStringLiteral("/") + words[0] + QStringLiteral(".qml"))) << line.toStdString();
    }
    // The 107 lines include the 5 singletons, so adding a singleton changes both numbers.
    EXPECT_EQ(components.size(), 107);
    EXPECT_EQ(singletons, 5);

    // Walks the embedded tree itself, so files the qmldir does not mention are found too.
    for (QDirIterator file(QStringLiteral(":/qt/qml/TarnCore"), QDirIterator::Subdirectories); file.hasNext();) {
        const QString path = file.next();
        EXPECT_FALSE(path.endsWith(QStringLiteral(".qmlc")) || path.endsWith(QStringLiteral(".qmltypes")) ||
                     path.endsWith(QStringLiteral(".cpp")))
            << path.toStdString();
    }
}

}  // namespace
}  // namespace vq::odr::renderer
