#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The pages of the screen, each under a snake_case key and a CamelCase twin
// (Pages.mixer and Pages.Mixer in QML). The factory test page is 0xFFFFFF.
namespace vq::odr::renderer {

class Pages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")

public:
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
        factorytest = 0xFFFFFF,
        Undefined = undefined,
        Mixer = mixer,
        Browser = browser,
        Parameter = parameter,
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
    Q_ENUM(Type)

    explicit Pages(QObject* parent = nullptr) : QObject(parent) {}
};

using PageType = Pages::Type;

}  // namespace vq::odr::renderer
