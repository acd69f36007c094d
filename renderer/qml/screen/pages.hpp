/*
 * Gives the pages their numbers and makes them readable from QML under two spellings. C++ uses the
 * enumeration in Pages directly; QML reads the capitalised keys from it too, while a lower-case
 * key goes through qmlAttachedProperties to a PageKeys object, whose getters return the same
 * enumerators. A new page therefore needs two enumerators, a property and a getter.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The pages of the screen, each under a snake_case key and a CamelCase twin
// (Pages.mixer and Pages.Mixer in QML). The factory test page is 0xFFFFFF.
namespace vq::odr::renderer {

// Declared ahead because Pages names it as its attached type, while its own getters need the
// enumerators of Pages.
class PageKeys;

class Pages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    // QML reads enumeration keys only when they start with a capital: it
    // reads the snake_case keys as the attached properties of PageKeys.
    QML_ATTACHED(PageKeys)

public:
    // Unscoped, so a page converts to int without a cast, as DeviceDisplayModel and the getters of
    // PageKeys rely on. The way back, from int to Type, needs a cast.
    enum Type {
        undefined = 0,
        mixer = 1,
        browser = 2,
        parameter = 3,
        midi_parameter = 4,
        settings = 5,
        midi_template_browser = 6,
        midi_template_editor = 7,
        notification = 8,
        welcome = 9,
        fluxplay = 10,
        tempo_config = 11,
        text_input = 12,
        // Far from the running numbers, so pages can be added after 12 without meeting it.
        factorytest = 0xFFFFFF,
        // The twins are aliases with equal values: Mixer and mixer are both 1, so a switch can
        // have a case for only one of them.
        Undefined = undefined,
        Mixer = mixer,
        Browser = browser,
        Parameter = parameter,
        // Spelled with MIDI in capitals, unlike MidiTemplateBrowser and MidiTemplateEditor below.
        MIDIParameter = midi_parameter,
        Settings = settings,
        MidiTemplateBrowser = midi_template_browser,
        MidiTemplateEditor = midi_template_editor,
        Notification = notification,
        Welcome = welcome,
        Fluxplay = fluxplay,
        TempoConfig = tempo_config,
        TextInput = text_input,
        FactoryTest = factorytest,
    };
    // Registers the enumeration with the meta-object, from which QML learns its keys.
    Q_ENUM(Type)

    explicit Pages(QObject* parent = nullptr) : QObject(parent) {}

    // The name and signature are what QML_ATTACHED requires; the QML engine calls it with the
    // object that uses the attached properties.
    static PageKeys* qmlAttachedProperties(QObject* object);
};

using PageType = Pages::Type;

// The snake_case keys of Pages::Type as constants, for QML.
class PageKeys : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int undefined READ undefined CONSTANT)
    Q_PROPERTY(int mixer READ mixer CONSTANT)
    Q_PROPERTY(int browser READ browser CONSTANT)
    Q_PROPERTY(int parameter READ parameter CONSTANT)
    Q_PROPERTY(int midi_parameter READ midi_parameter CONSTANT)
    Q_PROPERTY(int settings READ settings CONSTANT)
    Q_PROPERTY(int midi_template_browser READ midi_template_browser CONSTANT)
    Q_PROPERTY(int midi_template_editor READ midi_template_editor CONSTANT)
    Q_PROPERTY(int notification READ notification CONSTANT)
    Q_PROPERTY(int welcome READ welcome CONSTANT)
    Q_PROPERTY(int fluxplay READ fluxplay CONSTANT)
    Q_PROPERTY(int tempo_config READ tempo_config CONSTANT)
    Q_PROPERTY(int text_input READ text_input CONSTANT)
    Q_PROPERTY(int factorytest READ factorytest CONSTANT)

public:
    using QObject::QObject;

    // The getters are static since the keys hold no state per object; each returns its enumerator,
    // so the numbers are written down only once.
    static int undefined() { return Pages::undefined; }
    static int mixer() { return Pages::mixer; }
    static int browser() { return Pages::browser; }
    static int parameter() { return Pages::parameter; }
    static int midi_parameter() { return Pages::midi_parameter; }
    static int settings() { return Pages::settings; }
    static int midi_template_browser() { return Pages::midi_template_browser; }
    static int midi_template_editor() { return Pages::midi_template_editor; }
    static int notification() { return Pages::notification; }
    static int welcome() { return Pages::welcome; }
    static int fluxplay() { return Pages::fluxplay; }
    static int tempo_config() { return Pages::tempo_config; }
    static int text_input() { return Pages::text_input; }
    static int factorytest() { return Pages::factorytest; }
};

// Defined after PageKeys because it constructs one, which needs the complete class.
inline PageKeys* Pages::qmlAttachedProperties(QObject* object)
{
    // Parented to the object that asked, and so deleted together with it.
    return new PageKeys(object);
}

}  // namespace vq::odr::renderer
