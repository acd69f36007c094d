/*
 * Feeds a template and the device settings into one settings tab through setTemplateData and reads
 * the result back from its encoder row. Encoder 0 carries the MIDI output port and encoder 2 the
 * LED colour. For both, value 0 stands for the device-wide setting and its text names what that
 * setting currently is. The fixture keeps one template and one settings object, which the tests
 * edit and then pass in again, so an edit reaches the tab with the next setTemplateData call.
 */
#include "viewmodels/midi_templates/midi_template_general_settings_model.hpp"
#include "viewmodels/erp/erp_value_models.hpp"
#include "viewmodels/lists/color_list.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vq::odr::renderer {
namespace {

using midi_mappings::midi_output_preference;

class TemplateGeneralTab : public ::testing::Test {
protected:
    // Runs after the members are built, so every test starts with a known global colour and a
    // template that has none of its own.
    TemplateGeneralTab() { settings.global_led_color = vq::symbol("Red"); }

    ErpParameter& encoder(int index) const { return *tab.erpRows()->parameter(index); }
    int value(int index) const { return qobject_cast<DiscreteErpValueModel*>(encoder(index).value())->value(); }
    QString text(int index) const { return encoder(index).valueString(); }

    // Members are built in declaration order and destroyed in reverse, so the Qt application
    // exists before the tab and outlives it.
    testing::qt_application app;
    MidiTemplateGeneralSettingsModel tab;
    midi_mappings::midi_template midiTemplate;
    pmx::settings::settings_model_data settings;
};

TEST_F(TemplateGeneralTab, ShowsOutputPortAndColorOnTheFirstAndThirdEncoders)
{
    // No data has been set yet, so names, sections, value counts and visibility must all come from
    // construction.
    EXPECT_EQ(tab.erpRowModel(), tab.erpRows());
    EXPECT_EQ(tab.buttonRowModel(), nullptr);
    EXPECT_EQ(tab.screenModel(), nullptr);
    EXPECT_EQ(encoder(0).name(), "Output port");
    EXPECT_EQ(encoder(0).sectionName(), "MIDI");
    EXPECT_EQ(qobject_cast<DiscreteErpValueModel*>(encoder(0).value())->numValues(), 4);
    EXPECT_EQ(encoder(2).name(), "Color");
    EXPECT_EQ(encoder(2).sectionName(), "LEDS");
    EXPECT_EQ(qobject_cast<DiscreteErpValueModel*>(encoder(2).value())->numValues(), 17);
    EXPECT_TRUE(encoder(0).visible());
    EXPECT_TRUE(encoder(2).visible());
    EXPECT_FALSE(encoder(1).visible());
}

TEST_F(TemplateGeneralTab, OutputPortFollowsThePreferenceOrTheDevice)
{
    const struct {
        std::optional<midi_output_preference> preference;
        pmx::settings::midi_output_port device;
        int value;
        const char* text;
    } cases[] = {
        {std::nullopt, pmx::settings::midi_output_port::usb_priority, 0, "Global (USB)"},
        {std::nullopt, pmx::settings::midi_output_port::dual, 0, "Global (Dual)"},
        {midi_output_preference::usb_priority, pmx::settings::midi_output_port::dual, 1, "USB"},
        {midi_output_preference::din_priority, pmx::settings::midi_output_port::dual, 2, "MIDI"},
        {midi_output_preference::dual, pmx::settings::midi_output_port::usb_priority, 3, "Dual"},
    };
    for (const auto& entry : cases) {
        // The same tab takes every case in turn. Between the first two the value stays 0 while the
        // text goes from "Global (USB)" to "Global (Dual)", so the text has to follow the device
        // even when the value does not move.
        midiTemplate.midi_output_preference = entry.preference;
        settings.midi_output_port = entry.device;
        tab.setTemplateData(midiTemplate, settings);
        EXPECT_EQ(value(0), entry.value) << entry.text;
        EXPECT_EQ(text(0), entry.text);
    }
}

TEST_F(TemplateGeneralTab, ColorIsTheTemplatesOrTheDevicesWithAFallback)
{
    tab.setTemplateData(midiTemplate, settings);
    EXPECT_EQ(value(2), 0);
    EXPECT_EQ(text(2), "Global (Red)");

    // A global colour name that the list does not know falls back to the name at index 11, still
    // wrapped in "Global (...)".
    settings.global_led_color = vq::symbol("NoSuchColour");
    tab.setTemplateData(midiTemplate, settings);
    EXPECT_EQ(text(2), "Global (" + ColorList::colorNameForIndex(11) + ")");

    midiTemplate.color = vq::symbol("Green");
    tab.setTemplateData(midiTemplate, settings);
    EXPECT_EQ(value(2), 7);
    EXPECT_EQ(text(2), ColorList::colorNameForIndex(7));
}

TEST_F(TemplateGeneralTab, IdenticalDataSetsNothing)
{
    midiTemplate.color = vq::symbol("Green");
    tab.setTemplateData(midiTemplate, settings);
    // The spies are attached after the first setTemplateData, so the change from global to Green
    // is not counted.
    QSignalSpy port(encoder(0).value(), &BaseErpValueModel::valueStringChanged);
    QSignalSpy color(qobject_cast<DiscreteErpValueModel*>(encoder(2).value()), &DiscreteErpValueModel::valueChanged);
    tab.setTemplateData(midiTemplate, settings);
    // The template has its own colour, so a new global colour must neither move the value from 7
    // nor alter the text.
    settings.global_led_color = vq::symbol("Blue");
    tab.setTemplateData(midiTemplate, settings);
    EXPECT_EQ(port.count(), 0);
    EXPECT_EQ(color.count(), 0);
    EXPECT_EQ(text(2), ColorList::colorNameForIndex(7));
}

}  // namespace
}  // namespace vq::odr::renderer
