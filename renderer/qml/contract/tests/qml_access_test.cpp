/*
 * Runs small QML snippets against a live DisplayRenderer and checks what scripts can read, write,
 * call and create. The fixture starts the application and renderer, then builds a helper script
 * whose read and write functions stand for QML code acting on an object. The property tests walk
 * the contract rows and look up a living instance of each row's class among the objects reachable
 * from the renderer's interface. The remaining tests probe the app object, compare key positions
 * with a model written here, and count QObject constructions through Qt's hook table. The walk
 * needs an exact class name, so a base class's row matches only an object of that very class.
 */
#include "qml/contract/tests/contract_rows.hpp"
#include "qml/screen/display_renderer.hpp"

#include <QColor>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Qt's object hooks, kept stable for debugging tools: the entry at index 3
// is called with every QObject under construction.
extern quintptr Q_CORE_EXPORT qtHookData[];

// What QML may do with the program's objects: write member properties,
// not write read-only ones, call the renderer's slots and the key-zone
// geometry, and not make a view model.
namespace vq::odr::renderer::contract {
namespace {

// The constant kinds count as not writable along with read and read_final, so the read-only test
// covers them too.
bool writable(access kind)
{
    return kind == access::setter || kind == access::setter_final || kind == access::member ||
           kind == access::member_final;
}

// A value of the property's type that differs from `current`.
QVariant another(const QVariant& current)
{
    // The property tests need a value that is sure to differ: 5 becomes 6, 0.5 becomes 0.75, true
    // becomes false, and red becomes blue while any other colour becomes red. A type without a
    // case falls through to the last return. For an object pointer toInt() yields 0, so the result
    // is the integer 1, which is enough where the assignment has to be refused anyway.
    switch (current.metaType().id()) {
    case QMetaType::Bool: return !current.toBool();
    case QMetaType::Int: return current.toInt() + 1;
    case QMetaType::Float:
    case QMetaType::Double: return current.toDouble() + 0.25;
    case QMetaType::QString: return current.toString() + QStringLiteral("x");
    case QMetaType::QStringList: return current.toStringList() << QStringLiteral("x");
    case QMetaType::QColor: return current.value<QColor>() == QColor(Qt::red) ? QColor(Qt::blue) : QColor(Qt::red);
    default: break;
    }
    // An enumeration: its next value.
    return current.toInt() + 1;
}

// A plain global, because the hook is a bare function pointer and cannot carry a capture. It is
// set to zero before each attempt.
std::size_t constructed = 0;
void count_object(QObject*) { ++constructed; }

// Every test gets a fresh application, renderer and engine, so a property changed in one test
// cannot affect the next.
class QmlAccess : public ::testing::Test {
protected:
    QmlAccess()
    {
        // Collects the engine's warnings as text, so a test can demand that there were none.
        // Members are built before this body runs, so the list starts after the renderer's own
        // construction.
        QObject::connect(&renderer.engine(), &QQmlEngine::warnings, [this](const QList<QQmlError>& errors) {
            for (const auto& error : errors) {
                warnings.push_back(error.toString().toStdString());
            }
        });
        textStyle = make("import TarnCore 1.0\nTextStyle {}\n");
        // The write function turns a thrown script error into its message and returns an empty
        // string on success. Without the catch, a refused assignment would end as an engine
        // warning and the caller would have nothing to compare.
        script = make("import QtQml\nQtObject {\n"
                      "    function write(target, name, value) {\n"
                      "        try { target[name] = value; return \"\" } catch (error) { return error.message }\n"
                      "    }\n"
                      "    function read(target, name) { return target[name] }\n"
                      "}\n");
    }

    // Compiles and instantiates a snippet in the renderer's own engine, so it sees the same
    // modules and types as the real QML. The caller owns the object. On a compile error create()
    // returns null, which records a failure with the component's message but does not stop the
    // test.
    std::unique_ptr<QObject> make(const QByteArray& qml)
    {
        QQmlComponent component(&renderer.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/access_test/Test.qml")));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_NE(object, nullptr) << component.errorString().toStdString();
        return object;
    }

    // Every object QML reaches from "tarn" through object properties, and
    // the text style; the first of each class.
    std::map<std::string, QObject*> reachable()
    {
        // Seeded by hand because the text style is made by the fixture. The keys are class names
        // with their namespace, which is why the tests add the prefix to a row's name before
        // looking it up.
        std::map<std::string, QObject*> found{{"vq::odr::renderer::TextStyle", textStyle.get()}};
        std::set<QObject*> seen;
        std::deque<QObject*> next{&renderer.rendererInterface()};
        while (!next.empty()) {
            QObject* object = next.front();
            next.pop_front();
            // The seen set ends cycles, such as a child whose property leads back to its parent.
            // Null pointers are dropped here, since an object property may be unset.
            if (object == nullptr || !seen.insert(object).second) {
                continue;
            }
            // Keeps the first object of a class and ignores later ones. With the queue taken from
            // the front the search is breadth-first, so that is the instance nearest to the
            // interface.
            found.emplace(object->metaObject()->className(), object);
            const QMetaObject& meta = *object->metaObject();
            // Counts from 0 and not from propertyOffset(), so inherited object properties are
            // followed as well.
            for (int i = 0; i < meta.propertyCount(); ++i) {
                const QVariant value = meta.property(i).read(object);
                if (value.metaType().flags() & QMetaType::PointerToQObject) {
                    // The variant holds a pointer to some QObject subclass, and value<QObject*>()
                    // is not needed to get at it. Reading the stored pointer as a QObject* works
                    // because moc requires QObject to come first among the bases.
                    next.push_back(*static_cast<QObject* const*>(value.constData()));
                }
            }
        }
        return found;
    }

    // Returns the script's error message, empty if the assignment went through. Functions written
    // in QML take and return QVariant, so all arguments are wrapped as such for invokeMethod to
    // find the function.
    QString write(QObject* target, const char* name, const QVariant& value)
    {
        QVariant message;
        QMetaObject::invokeMethod(script.get(), "write", Q_RETURN_ARG(QVariant, message),
                                  Q_ARG(QVariant, QVariant::fromValue(target)), Q_ARG(QVariant, QString(name)),
                                  Q_ARG(QVariant, value));
        return message.toString();
    }

    QVariant read(QObject* target, const char* name)
    {
        QVariant value;
        QMetaObject::invokeMethod(script.get(), "read", Q_RETURN_ARG(QVariant, value),
                                  Q_ARG(QVariant, QVariant::fromValue(target)), Q_ARG(QVariant, QString(name)));
        return value;
    }

    // Order matters from here on: QGuiApplication keeps references to argc and argv, so they are
    // declared first and outlive it, and the renderer needs the application to exist. Destruction
    // runs the other way, so the QML objects go before the engine that made them.
    int argc = 1;
    char name[7] = "access";
    char* argv[2] = {name, nullptr};
    QGuiApplication qt{argc, argv};
    DisplayRenderer renderer{std::make_shared<DeviceInfoModel>("v2.0.7", "", "", "", "")};
    std::vector<std::string> warnings;
    std::unique_ptr<QObject> textStyle;
    std::unique_ptr<QObject> script;
};

TEST_F(QmlAccess, AMemberPropertyWrittenWithItsValueEmitsNothingAndWithANewOneOnce)
{
    const auto objects = reachable();
    for (const contract_class& row : every_class()) {
        for (const property& p : row.properties) {
            // The setter kinds are left out: only for member kinds does this test demand silence
            // on an equal value and one signal on a new one.
            if (p.kind != access::member && p.kind != access::member_final) {
                continue;
            }
            const auto found = objects.find("vq::odr::renderer::" + std::string(row.name));
            // A missing instance is a failure here, while the read-only test skips such a row. A
            // class with a member property must therefore stay reachable through object
            // properties.
            ASSERT_NE(found, objects.end()) << row.name;
            QObject* object = found->second;
            const QMetaProperty meta = object->metaObject()->property(object->metaObject()->indexOfProperty(p.name));
            QSignalSpy notified(object, meta.notifySignal());
            const QVariant current = meta.read(object);

            // Writes back the value as QML itself reads it, so the round trip through the script's
            // types must also compare equal to the stored value.
            EXPECT_EQ(write(object, p.name, read(object, p.name)), "") << row.name << "::" << p.name;
            EXPECT_EQ(notified.count(), 0) << row.name << "::" << p.name;
            const QVariant changed = another(current);
            EXPECT_EQ(write(object, p.name, changed), "") << row.name << "::" << p.name;
            // The spy adds up over both writes, so 1 means none from the first and exactly one
            // from the second.
            EXPECT_EQ(notified.count(), 1) << row.name << "::" << p.name;
            EXPECT_NE(meta.read(object), current) << row.name << "::" << p.name;
        }
    }
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(QmlAccess, AReadOnlyPropertyRefusesAnAssignmentFromQml)
{
    const auto objects = reachable();
    for (const contract_class& row : every_class()) {
        for (const property& p : row.properties) {
            const auto found = objects.find("vq::odr::renderer::" + std::string(row.name));
            // A list keeps its operations: QML assigns a list by clearing
            // and appending.
            if (writable(p.kind) || found == objects.end() || std::string(p.type).starts_with("QQmlListProperty")) {
                continue;
            }
            QObject* object = found->second;
            const QVariant before = object->property(p.name);
            // The script error has to mention read-only. A failure for another reason, such as a
            // value of the wrong type, would not satisfy the check.
            EXPECT_NE(write(object, p.name, another(before)).indexOf(QStringLiteral("read-only")), -1)
                << row.name << "::" << p.name;
            // Compares with the value read before the attempt, so an assignment that both throws
            // and changes the object is caught.
            EXPECT_EQ(object->property(p.name), before) << row.name << "::" << p.name;
        }
    }
}

TEST_F(QmlAccess, TheAppOffersItsTwoSlotsAndNothingElse)
{
    QObject* app = renderer.rendererInterface().app;
    ASSERT_EQ(app, &renderer);
    // Reading a method yields a function value and reading an unknown name yields undefined, which
    // arrives as an invalid QVariant. Equal types plus one valid value show that both slots exist,
    // without calling either.
    EXPECT_EQ(read(app, "reloadQml").metaType(), read(app, "quit").metaType());
    EXPECT_TRUE(read(app, "reloadQml").isValid());
    for (const char* name : {"engine", "rendererInterface", "deviceDisplayModel", "assetCache",
                             "loadCoprocessorUpdateQml", "mainQmlFile", "activePage"}) {
        // These names must look undefined to a script. Turning one of them into a property, slot
        // or invokable of the renderer would make the value valid and fail here.
        EXPECT_FALSE(read(app, name).isValid()) << name;
    }
}

// The key-zone drawing: white keys of a keyboard starting at note 0 lie a
// key and a gap apart with black keys half-way between; black keys leave a
// wider gap after the second and fifth of each octave.
int white_key_x(int key, int width, int spacing)
{
    // Integer division drops the half when width and spacing add up to an odd number: 11 and 4
    // give 7. The drop happens before multiplying, so key 12 lies at 7 * 14 = 98 and not at 105.
    const int half = (width + spacing) / 2;
    if (key <= 1) {
        return half * key;
    }
    // Passing note 4 or 11 of an octave adds another half step, as no black key follows those.
    // With 12 and 4 the half step is 8: key 4 lies at 32, key 5 at 48, key 12 at 8 * (12 + 2) =
    // 112.
    int skipped = 0;
    for (int i = 1; i < key; ++i) {
        skipped += i % 12 == 4 || i % 12 == 11 ? 1 : 0;
    }
    return half * (key + skipped);
}

int black_key_x(int key, int width, int spacing)
{
    // Left of the first key the steps are even, with no wider gaps: key -1 lies at -16 for 12 and
    // 4.
    if (key < 0) {
        return key * (width + spacing);
    }
    // Here key counts black keys only, five to an octave. With 12 and 4 a step is 16: key 1 lies
    // at 16, key 2 at 48 after one gap, key 5 at (5 + 2) * 16 = 112, the same octave width as for
    // the white keys.
    int gaps = 0;
    for (int j = 1; j <= key; ++j) {
        gaps += j % 5 == 0 || j % 5 == 2 ? 1 : 0;
    }
    return (key + gaps) * (width + spacing);
}

TEST_F(QmlAccess, KeyPositionsFromQmlFollowTheKeyboardsLayout)
{
    const auto geometry = make("import QtQml\nQtObject {\n"
                               "    property QtObject zones\n"
                               "    function key(i, w, s) { return zones.getXCoordinateForKey(i, w, s) }\n"
                               "    function blackKey(i, w, s) { return zones.getXCoordinateForBlackKey(i, w, s) }\n"
                               "}\n");
    ASSERT_NE(geometry, nullptr);
    geometry->setProperty("zones", QVariant::fromValue<QObject*>(
                                       renderer.deviceDisplayModel().midiTemplateEditor()->keyzonesSettingsModel()));
    // The keys sit on both sides of each change in spacing (4 and 5, 11 to 13, 23 and 24), below
    // zero and at the highest MIDI note. The sizes give an even sum, an odd one that is rounded
    // down, and zero.
    for (const int key : {-13, -1, 0, 1, 2, 4, 5, 11, 12, 13, 23, 24, 127}) {
        for (const auto& [width, spacing] : {std::pair{12, 4}, std::pair{11, 4}, std::pair{0, 0}}) {
            QVariant x;
            QVariant blackX;
            QMetaObject::invokeMethod(geometry.get(), "key", Q_RETURN_ARG(QVariant, x), Q_ARG(QVariant, key),
                                      Q_ARG(QVariant, width), Q_ARG(QVariant, spacing));
            QMetaObject::invokeMethod(geometry.get(), "blackKey", Q_RETURN_ARG(QVariant, blackX), Q_ARG(QVariant, key),
                                      Q_ARG(QVariant, width), Q_ARG(QVariant, spacing));
            EXPECT_EQ(x.toInt(), white_key_x(key, width, spacing)) << key << " " << width << " " << spacing;
            EXPECT_EQ(blackX.toInt(), black_key_x(key, width, spacing)) << key << " " << width << " " << spacing;
        }
    }
}

TEST_F(QmlAccess, QmlThatMakesAViewModelFailsBeforeAnyObjectIsBuilt)
{
    const auto attempt = [this](const std::string& type) {
        QQmlComponent component(&renderer.engine());
        // The old hook is kept and put back, since a debugging tool may have installed one. The
        // component is built before the switch, so its own construction is not counted.
        const quintptr hook = qtHookData[3];
        constructed = 0;
        qtHookData[3] = reinterpret_cast<quintptr>(&count_object);
        component.setData(QByteArray("import TarnCore 1.0\n") + type.c_str() + " {}\n",
                          QUrl(QStringLiteral("qrc:/access_test/Make.qml")));
        // An uncreatable type is rejected when the snippet is compiled, so the component is not
        // ready and create() is not called. The returned flag tells only whether an object was
        // made; the object itself is destroyed when the lambda returns.
        const std::unique_ptr<QObject> object(component.isReady() ? component.create() : nullptr);
        qtHookData[3] = hook;
        return std::pair{object != nullptr, component.errorString().toStdString()};
    };
    // The counter counts what QML builds.
    EXPECT_TRUE(attempt("TextStyle").first);
    // At least one and not exactly one, because a type may build further QObjects of its own.
    // Without this check a hook that never fires would let the zero counts below pass.
    EXPECT_GE(constructed, 1U);

    for (const contract_class& row : every_class()) {
        const bool uncreatable = std::ranges::any_of(
            row.info, [](const auto& info) { return std::string(info.first) == "QML.Creatable"; });
        // The any_of result is tested first, so front() is reached only with a non-empty list. The
        // marker's value is the name QML uses, which may differ from the class name, as with
        // Dialog and DialogModel.
        if (!uncreatable || row.info.front().first != std::string("QML.Element")) {
            continue;
        }
        const auto [made, error] = attempt(row.info.front().second);
        EXPECT_FALSE(made) << row.name;
        EXPECT_NE(error.find("created from c++"), std::string::npos) << row.name << ": " << error;
        EXPECT_EQ(constructed, 0U) << row.name;
    }
}

}  // namespace
}  // namespace vq::odr::renderer::contract
