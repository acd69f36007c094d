/*
 * Compares the meta-object of every class in the contract with its hand-written row. Five
 * parameterised tests cover name and base, class information, properties, methods and
 * enumerations. Apart from the first, they turn both sides into lists of short texts and hand them
 * to expect_same_order, so a mismatch reads as two comparable lines. The small formatting helpers
 * define those texts, which means that a change to one of them changes what rows have to say.
 */
#include "qml/contract/tests/contract_rows.hpp"

#include <QMetaClassInfo>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

// Every class's meta-object against its rows: what is missing, extra or out
// of order fails with the class and the member.
namespace vq::odr::renderer::contract {
namespace {

const std::string ns = "vq::odr::renderer::";

// Type names as the rows write them: without the namespace.
std::string unqualified(std::string name)
{
    // Removes every occurrence, not just a leading one, so a template argument is shortened too:
    // QList<vq::odr::renderer::Dialog*> becomes QList<Dialog*>.
    for (auto at = name.find(ns); at != std::string::npos; at = name.find(ns)) {
        name.erase(at, ns.size());
    }
    return name;
}

std::string qualified(const contract_class& row)
{
    // The plugin class is the one exception, declared outside the namespace.
    return std::string(row.name) == "TarnCorePlugin" ? row.name : ns + row.name;
}

// Qt's classes by their own name, the contract's in the namespace.
std::string base_name(const std::string& base)
{
    // A row whose base is a Qt class not in this list would be looked for in the program's
    // namespace and fail, so a new Qt base has to be added here.
    const std::vector<std::string> qt{"QObject", "QAbstractListModel", "QQuickItem", "QQuickImageProvider",
                                      "QQmlEngineExtensionPlugin"};
    return std::ranges::find(qt, base) != qt.end() ? base : ns + base;
}

std::string access_text(access kind)
{
    // A setter and a member property give the same text, because this comparison does not tell
    // them apart. The difference matters to qml_access_test.cpp, which tests writes to member
    // properties only.
    switch (kind) {
    case access::constant: return "constant";
    case access::constant_final: return "constant, final";
    case access::read: return "read";
    case access::read_final: return "read, final";
    case access::setter:
    case access::member: return "read, write";
    case access::setter_final:
    case access::member_final: return "read, write, final";
    }
    return "";
}

std::string access_text(const QMetaProperty& p)
{
    // Has to produce the same wording as the overload for rows, since the two results are compared
    // as strings.
    std::string text = p.isConstant() ? "constant" : p.isWritable() ? "read, write" : "read";
    return p.isFinal() ? text + ", final" : text;
}

std::string signature(const QMetaMethod& method)
{
    // Parameters appear as type and name, or as the type alone if the declaration leaves the name
    // out, for example "f(int a, int) const". Renaming a parameter in a header therefore changes
    // the text.
    std::string text = method.name().toStdString() + "(";
    const auto names = method.parameterNames();
    for (int i = 0; i < method.parameterCount(); ++i) {
        text += (i > 0 ? ", " : "") + unqualified(method.parameterTypeName(i).toStdString());
        if (!names[i].isEmpty()) {
            text += " " + names[i].toStdString();
        }
    }
    return text + (method.isConst() ? ") const" : ")");
}

std::string method_text(const QMetaMethod& method)
{
    // A slot f() that returns nothing becomes "slot void f()". Signals are written without this
    // prefix.
    const std::string kind = method.methodType() == QMetaMethod::Slot ? "slot " : "invokable ";
    return kind + unqualified(method.typeName()) + " " + signature(method);
}

// "Name scoped 1 bytes:" before an enumeration's keys.
std::string enum_head(const char* name, bool scoped, int bytes)
{
    return std::string(name) + (scoped ? " scoped " : " ") + std::to_string(bytes) + " bytes:";
}

// The names in `expected` and `actual` agree in order; says where not.
void expect_same_order(const std::string& what, const std::vector<std::string>& expected,
                       const std::vector<std::string>& actual)
{
    // Runs to the longer length, with "(nothing)" filling in for the shorter list, so missing and
    // extra entries both show. It stops at the first difference because one missing entry shifts
    // all later ones: for a, b, c against a, c it reports b against c at #1 and ends.
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const std::string want = i < expected.size() ? expected[i] : "(nothing)";
        const std::string got = i < actual.size() ? actual[i] : "(nothing)";
        EXPECT_EQ(want, got) << what << " #" << i;
        if (want != got) {
            return;
        }
    }
}

class QmlContract : public ::testing::TestWithParam<contract_class> {};

}  // namespace

// A row by its class's name in test reports.
void PrintTo(const contract_class& row, std::ostream* out) { *out << row.name; }

namespace {

TEST_P(QmlContract, NameAndBase)
{
    const contract_class& row = GetParam();
    const QMetaObject& meta = *row.meta;
    EXPECT_EQ(meta.className(), qualified(row));
    // An assertion and not an expectation, since the next line dereferences the base.
    ASSERT_NE(meta.superClass(), nullptr);
    EXPECT_EQ(meta.superClass()->className(), base_name(row.base)) << row.name;
    // Zero means that the class has no invokable constructor, so nothing can build it through its
    // meta-object.
    EXPECT_EQ(meta.constructorCount(), 0) << row.name;
}

TEST_P(QmlContract, QmlMarkers)
{
    const contract_class& row = GetParam();
    const QMetaObject& meta = *row.meta;
    std::vector<std::string> expected;
    for (const auto& [name, value] : row.info) {
        expected.push_back(std::string(name) + " = " + value);
    }
    std::vector<std::string> actual;
    // Starts at the class's own entries. A marker on a base class does not count for a derived
    // one, which needs its own in class and row.
    for (int i = meta.classInfoOffset(); i < meta.classInfoCount(); ++i) {
        const QMetaClassInfo info = meta.classInfo(i);
        std::string value = info.value();
        // "auto" names the type after the class.
        if (std::string(info.name()) == "QML.Element" && value == "auto") {
            value = row.name;
        }
        actual.push_back(std::string(info.name()) + " = " + value);
    }
    expect_same_order(std::string(row.name) + " class information", expected, actual);
}

TEST_P(QmlContract, Properties)
{
    const contract_class& row = GetParam();
    const QMetaObject& meta = *row.meta;
    std::vector<std::string> expected;
    for (const property& p : row.properties) {
        expected.push_back(std::string(p.name) + ": " + p.type + ", " + access_text(p.kind) + ", " +
                           (p.notify != nullptr ? p.notify : "-"));
    }
    std::vector<std::string> actual;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty p = meta.property(i);
        // The type as declared; an alias or a nested enumeration by its
        // meta-type's name.
        std::string type = unqualified(p.typeName());
        // typeName() gives the spelling in the declaration, while the meta-type gives the resolved
        // name. The resolved one is used only if the row asks for it, so a row may write either
        // form, and a wrong type still fails with the declared spelling.
        const std::string canonical = unqualified(p.metaType().name());
        const auto declared =
            std::ranges::find_if(row.properties, [&](const property& r) { return p.name() == std::string(r.name); });
        if (declared != row.properties.end() && canonical == declared->type) {
            type = canonical;
        }
        // The notify signal may be inherited, as with NotificationDialog's properties, which use
        // Dialog's screenTextChanged. A dash on both sides stands for no signal.
        actual.push_back(std::string(p.name()) + ": " + type + ", " + access_text(p) + ", " +
                         (p.hasNotifySignal() ? p.notifySignal().name().toStdString() : "-"));
        // Rows have no field for these attributes, so they are held to one setting for all
        // properties: none of the special ones, and the usual defaults for the three below.
        EXPECT_FALSE(p.isResettable() || p.isRequired() || p.isBindable() || p.isUser() || p.revision() != 0)
            << row.name << "::" << p.name();
        EXPECT_TRUE(p.isDesignable() && p.isScriptable() && p.isStored()) << row.name << "::" << p.name();
    }
    expect_same_order(std::string(row.name) + " properties", expected, actual);
}

TEST_P(QmlContract, SignalsSlotsAndInvokables)
{
    const contract_class& row = GetParam();
    const QMetaObject& meta = *row.meta;
    // moc lists signals first, then slots, then invokables, so the expected list is the row's
    // emits followed by its methods.
    std::vector<std::string> expected(row.emits.begin(), row.emits.end());
    expected.insert(expected.end(), row.methods.begin(), row.methods.end());
    std::vector<std::string> actual;
    // moc adds a further entry for each default argument, with that parameter left off, and such
    // an entry needs its own line in the row.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        actual.push_back(method.methodType() == QMetaMethod::Signal ? signature(method) : method_text(method));
        EXPECT_EQ(method.revision(), 0) << row.name << "::" << signature(method);
        EXPECT_EQ(method.access(), QMetaMethod::Public) << row.name << "::" << signature(method);
    }
    expect_same_order(std::string(row.name) + " signals, slots and invokables", expected, actual);
}

TEST_P(QmlContract, Enumerations)
{
    const contract_class& row = GetParam();
    const QMetaObject& meta = *row.meta;
    std::vector<std::string> expected;
    for (const enumeration& e : row.enums) {
        std::string text = enum_head(e.name, e.is_scoped, e.bytes);
        for (const auto& [key, value] : e.keys) {
            text += " " + std::string(key) + "=" + std::to_string(value);
        }
        expected.push_back(text);
        // Ties the row's meta-type to the enumeration it describes. The size further down is taken
        // from this type, so a type copied from another row would otherwise go unnoticed.
        EXPECT_EQ(unqualified(e.type.name()), std::string(row.name) + "::" + e.name);
    }
    std::vector<std::string> actual;
    for (int i = meta.enumeratorOffset(); i < meta.enumeratorCount(); ++i) {
        const QMetaEnum e = meta.enumerator(i);
        const auto declared =
            std::ranges::find_if(row.enums, [&](const enumeration& r) { return e.name() == std::string(r.name); });
        // The size comes from the real type named in the row and is compared with the row's
        // written byte count, so changing the underlying type fails. An enumeration absent from
        // the row gets 0 and fails as an extra entry.
        const int bytes = declared != row.enums.end() ? static_cast<int>(declared->type.sizeOf()) : 0;
        std::string text = enum_head(e.name(), e.isScoped(), bytes);
        for (int k = 0; k < e.keyCount(); ++k) {
            // Key order and numeric values are both part of the text, so inserting a key in the
            // middle shows up even if all the names are still there.
            text += " " + std::string(e.key(k)) + "=" + std::to_string(e.value(k));
        }
        actual.push_back(text);
        EXPECT_FALSE(e.isFlag()) << row.name << "::" << e.name();
    }
    expect_same_order(std::string(row.name) + " enumerations", expected, actual);
}

// Names the test instances after the class, as in EveryClass/QmlContract.Properties/Dialog.
// GoogleTest requires such names to be unique and made of letters, digits and underscores, so a
// class may have only one row.
INSTANTIATE_TEST_SUITE_P(EveryClass, QmlContract, ::testing::ValuesIn(every_class()),
                         [](const ::testing::TestParamInfo<contract_class>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vq::odr::renderer::contract
