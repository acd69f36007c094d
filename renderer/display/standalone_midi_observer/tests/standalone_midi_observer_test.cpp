#include "display/standalone_midi_observer/standalone_midi_observer.hpp"

#include "display/observers/testing/recording_display_controller.hpp"
#include "viewmodels/erp/midi_erp_parameter_value.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QObject>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vq::odr::renderer {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

class StandaloneMidiObserver : public ::testing::Test {
protected:
    StandaloneMidiObserver()
    {
        model.set_observer(observer);
        model.template_name = "Studio";
        model.page_count = 2;
        model.current_page = 1;
        for (std::uint8_t k = 0; k < 8; ++k) {
            model.pages[0].knobs[k] = pmx::midi::knob_entry{.label = "A" + std::to_string(k), .value = 1};
            model.pages[1].knobs[k] = pmx::midi::knob_entry{.label = "B" + std::to_string(k), .value = 10};
        }
        model.pages[1].buttons[2] = pmx::midi::button_entry{.label = "Hold"};
        model.notify_model_changed();
        apply_batch();
        // Every knob value shown from here on, as (knob, value).
        for (int k = 0; k < 8; ++k) {
            QObject::connect(knob(k), &ValueErpValueModel::valueChanged, knob(k),
                             [this, k] { shown.emplace_back(k, knob(k)->midiValue()); });
        }
    }

    MidiERPParameterValue* knob(int index) const
    {
        return qobject_cast<MidiERPParameterValue*>(midi.parameters()->parameter(index)->value());
    }
    void apply_batch() { ASSERT_TRUE(testing::wait_for_batch(*controller)) << "a batch on the display model"; }
    void turn(std::uint8_t page, std::uint8_t index, std::uint8_t value)
    {
        model.pages[page].knobs[index]->value = value;
        model.notify_knob_changed(page, index);
    }

    testing::qt_application app;
    std::shared_ptr<testing::recording_display_controller> controller =
        std::make_shared<testing::recording_display_controller>();
    StandaloneMIDIViewModel& midi = *controller->model.midiModel();
    std::shared_ptr<DeviceDisplayMIDIParameterModelObserver> observer =
        std::make_shared<DeviceDisplayMIDIParameterModelObserver>(controller);
    pmx::midi::parameter_pages_model model;
    std::vector<std::pair<int, int>> shown;
};

TEST_F(StandaloneMidiObserver, ATemplateShowsItsNameAndTheCurrentPageInOneBatch)
{
    EXPECT_EQ(controller->direct_calls, 1);
    EXPECT_EQ(midi.name(), "Studio");
    EXPECT_EQ(midi.parameters()->currentPage(), 1);
    EXPECT_EQ(midi.parameters()->parameter(3)->name(), "B3");
    EXPECT_EQ(knob(3)->midiValue(), 10);
    EXPECT_FALSE(observer->hasPendingChanges());
}

// Turns and presses gathered in one batch: each knob once with its last
// value, in ascending knob order, and the button's state.
TEST_F(StandaloneMidiObserver, ManyTurnsInABatchGiveOneValueEachInAscendingKnobOrder)
{
    for (std::uint8_t value = 20; value < 40; ++value) {
        turn(1, 2, value);
    }
    turn(1, 5, 55);
    turn(1, 1, 11);
    model.pages[1].buttons[2]->state = 1;
    model.notify_button_changed(1, 2);
    EXPECT_TRUE(observer->hasPendingChanges());
    EXPECT_TRUE(shown.empty());

    apply_batch();
    EXPECT_EQ(controller->direct_calls, 2);
    EXPECT_THAT(shown, ElementsAre(Pair(1, 11), Pair(2, 39), Pair(5, 55)));
    EXPECT_TRUE(midi.pageButtons()->defaultState()->button(2)->checked());
    EXPECT_FALSE(observer->hasPendingChanges());
}

// A pending template carries the knob's new value and a page change made
// meanwhile: one batch, the template only.
TEST_F(StandaloneMidiObserver, APendingTemplateAbsorbsKnobAndPageChanges)
{
    turn(1, 3, 77);
    model.template_name = "Live";
    model.pages[0].knobs[3]->value = 33;
    model.notify_model_changed();
    turn(1, 4, 44);
    model.current_page = 0;
    model.notify_page_changed();
    apply_batch();

    EXPECT_EQ(controller->direct_calls, 2);
    EXPECT_EQ(midi.name(), "Live");
    EXPECT_EQ(midi.parameters()->currentPage(), 0);
    EXPECT_EQ(midi.parameters()->parameter(3)->name(), "A3");
    EXPECT_EQ(knob(3)->midiValue(), 33);
    EXPECT_FALSE(observer->hasPendingChanges());
}

// A knob of a page not shown touches neither the mirror nor the screen; the
// page shows the model's value once it becomes current.
TEST_F(StandaloneMidiObserver, AKnobOfAPageNotShownWaitsUntilThatPageIsShown)
{
    turn(0, 3, 99);
    EXPECT_FALSE(observer->hasPendingChanges());

    model.current_page = 0;
    model.notify_page_changed();
    apply_batch();
    EXPECT_EQ(midi.parameters()->currentPage(), 0);
    EXPECT_EQ(knob(3)->midiValue(), 99);
}

// Indexes past the template's pages or a page's eight controls, and controls
// the template does not have, ask for nothing.
TEST_F(StandaloneMidiObserver, IndexesOutsideTheTemplateAskForNothing)
{
    struct index_case {
        std::uint8_t page;
        std::uint8_t control;
    };
    // Knob 0 of page 1 is gone from the model though the mirror has it.
    model.pages[1].knobs[0].reset();
    for (const index_case c : {index_case{2, 0}, index_case{16, 0}, index_case{255, 0}, index_case{1, 8},
                               index_case{1, 255}, index_case{1, 0}}) {
        observer->knob_changed(model, c.page, c.control);
        if (c.control != 0) {
            observer->button_changed(model, c.page, c.control);
        }
    }
    // Button 0 of page 1 is not assigned.
    observer->button_changed(model, 1, 0);
    model.current_page = 16;
    observer->page_changed(model);
    EXPECT_FALSE(observer->hasPendingChanges());
    EXPECT_EQ(knob(3)->midiValue(), 10);
}

}  // namespace
}  // namespace vq::odr::renderer
