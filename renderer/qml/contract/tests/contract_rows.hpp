#pragma once

#include <QMetaObject>
#include <QMetaType>

#include <utility>
#include <vector>

// What each class of the screen declares to QML, written down row by row:
// its base, its QML markers, its properties, signals, slots and invokable
// methods and its enumerations, each in declaration order. Class and type
// names are those of vq::odr::renderer, written without the namespace.
namespace vq::odr::renderer::contract {

enum class access {
    constant,        // CONSTANT, no notify signal
    constant_final,
    read,            // READ with NOTIFY
    read_final,
    setter,          // READ, WRITE and NOTIFY
    setter_final,
    member,          // MEMBER with NOTIFY: an equal value is not stored
    member_final,
};

struct property {
    const char* name;
    const char* type;
    access kind;
    const char* notify = nullptr;
};

struct enumeration {
    const char* name;
    // The enumeration's own type, for its size.
    QMetaType type;
    std::vector<std::pair<const char*, int>> keys;
    bool is_scoped = false;
    int bytes = 4;
};

constexpr bool scoped = true;
constexpr bool unscoped = false;
constexpr int one_byte = 1;

using class_info = std::vector<std::pair<const char*, const char*>>;

// The QML markers: a named type QML may not create, one it may, the
// singleton, and the reason without a name (no type).
inline class_info uncreatable(const char* element, const char* reason = "created from c++")
{
    return {{"QML.Element", element}, {"QML.Creatable", "false"}, {"QML.UncreatableReason", reason}};
}
inline class_info creatable(const char* element) { return {{"QML.Element", element}}; }
inline class_info singleton(const char* element) { return {{"QML.Element", element}, {"QML.Singleton", "true"}}; }
inline class_info unnamed_uncreatable()
{
    return {{"QML.Creatable", "false"}, {"QML.UncreatableReason", "created from c++"}};
}

struct contract_class {
    const QMetaObject* meta;
    const char* name;
    const char* base;
    class_info info = {};
    std::vector<property> properties = {};
    // "name(type argument)" with " const" where declared so.
    std::vector<const char*> emits = {};
    // "slot void name()" or "invokable int name(int a) const".
    std::vector<const char*> methods = {};
    std::vector<enumeration> enums = {};
};

// One list per group of classes.
std::vector<contract_class> screen_integration_classes();
std::vector<contract_class> page_and_button_classes();
std::vector<contract_class> encoder_row_and_value_classes();
std::vector<contract_class> browser_classes();
std::vector<contract_class> mixer_chain_and_instance_classes();
std::vector<contract_class> settings_and_device_classes();
std::vector<contract_class> midi_template_classes();
std::vector<contract_class> fluxplay_and_tempo_classes();
std::vector<contract_class> text_input_classes();

// All of them, group after group.
inline std::vector<contract_class> every_class()
{
    std::vector<contract_class> all;
    for (auto group : {screen_integration_classes, page_and_button_classes, encoder_row_and_value_classes,
                       browser_classes, mixer_chain_and_instance_classes, settings_and_device_classes,
                       midi_template_classes, fluxplay_and_tempo_classes, text_input_classes}) {
        for (auto& row : group()) {
            all.push_back(std::move(row));
        }
    }
    return all;
}

}  // namespace vq::odr::renderer::contract
