#include "display/standalone_midi_observer/standalone_midi_observer.hpp"

#include "display/observers/testing/recording_display_controller.hpp"
#include "viewmodels/erp/midi_erp_parameter_value.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace vq::odr::renderer {
namespace {

class StandaloneMidiObserver : public ::testing::Test {
protected:
    StandaloneMidiObserver()
    {
        model.set_observer(observer);
        model.page_count = 2;
        model.current_page = 1;
        model.pages[1].knobs[3] = pmx::midi::knob_entry{.label = "Cutoff", .value = 10};
        model.pages[1].buttons[2] = pmx::midi::button_entry{.label = "Hold"};
        model.notify_model_changed();
    }

    int knob_value() const
    {
        const auto* value = qobject_cast<MidiERPParameterValue*>(midi.parameters()->parameter(3)->value());
        return value != nullptr ? value->midiValue() : -1;
    }

    testing::qt_application app;
    std::shared_ptr<testing::recording_display_controller> controller =
        std::make_shared<testing::recording_display_controller>();
    StandaloneMIDIViewModel& midi = *controller->model.midiModel();
    std::shared_ptr<DeviceDisplayStandaloneMidiObserver> observer =
        std::make_shared<DeviceDisplayStandaloneMidiObserver>(controller);
    pmx::midi::parameter_pages_model model;
};

TEST_F(StandaloneMidiObserver, AKnobOrButtonOfTheTemplateIsOneJob)
{
    const int whole = controller->updates;
    model.pages[1].knobs[3]->value = 99;
    model.notify_knob_changed(1, 3);
    EXPECT_EQ(controller->updates, whole + 1);
    EXPECT_EQ(knob_value(), 99);

    model.pages[1].buttons[2]->state = 1;
    model.notify_button_changed(1, 2);
    EXPECT_EQ(controller->updates, whole + 2);
    EXPECT_TRUE(midi.pageButtons()->defaultState()->button(2)->checked());
}

// Indexes past the template's pages or a page's eight controls post nothing.
TEST_F(StandaloneMidiObserver, IndexesOutsideTheTemplatePostNothing)
{
    const int whole = controller->updates;
    struct index_case {
        std::uint8_t page;
        std::uint8_t control;
    };
    for (const index_case c : {index_case{2, 0}, index_case{16, 0}, index_case{255, 0}, index_case{1, 8},
                               index_case{1, 255}}) {
        observer->knob_changed(model, c.page, c.control);
        observer->button_changed(model, c.page, c.control);
    }
    EXPECT_EQ(controller->updates, whole);
    EXPECT_EQ(knob_value(), 10);
}

}  // namespace
}  // namespace vq::odr::renderer
