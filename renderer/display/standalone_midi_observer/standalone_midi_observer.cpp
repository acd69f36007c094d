/*
 * Keeps a mirror of the MIDI template and turns model notifications into batched updates of the
 * view model. A notification copies its data into the mirror under the mutex and marks what
 * changed; the change that finds nothing marked asks for a batch. performModelUpdates later copies
 * the marked part out and clears the marks in one locked section, then writes to the view model
 * with the mutex free. Template marks outrank page marks, and page marks outrank the bits of
 * single knobs and buttons.
 */
#include "display/standalone_midi_observer/standalone_midi_observer.hpp"

#include "qml/screen/device_display_model.hpp"

#include <algorithm>
#include <bit>
#include <optional>
#include <utility>

namespace vq::odr::renderer {
namespace {

constexpr std::size_t controls_per_kind = midi_mappings::controls_per_page;
constexpr std::uint32_t page_capacity = midi_mappings::max_pages;

// Each assignment keeps the mirror's texts where it can, so a turning knob
// allocates nothing.
void assign_button(std::optional<MidiPageControl>& into, const std::optional<pmx::midi::button_entry>& from)
{
    // An entry missing from the model empties the slot, so a control dropped by a new template
    // does not linger in the mirror.
    if (!from) {
        into.reset();
        return;
    }
    MidiPageControl& control = into ? *into : into.emplace();
    control.label = from->label;
    control.state = from->state;
    // The place of each byte depends on the kind of control: a button fills the first two with its
    // off and on values and the last with its behaviour, while a knob fills the first, third and
    // fourth.
    control.definition = {from->off, from->on, 0, 0, static_cast<std::uint8_t>(from->behaviour)};
}

void assign_knob(std::optional<MidiPageControl>& into, const std::optional<pmx::midi::knob_entry>& from)
{
    if (!from) {
        into.reset();
        return;
    }
    MidiPageControl& control = into ? *into : into.emplace();
    control.label = from->label;
    control.state = from->value;
    control.definition = {static_cast<std::uint8_t>(from->step), 0, static_cast<std::uint8_t>(from->behaviour),
                          static_cast<std::uint8_t>(from->display_mode), 0};
}

// Buttons 0 to 7, then knobs 0 to 7.
void assign_page(MidiPageControls& into, const pmx::midi::parameter_page& from)
{
    for (std::size_t k = 0; k < controls_per_kind; ++k) {
        assign_button(into[k], from.buttons[k]);
        assign_knob(into[controls_per_kind + k], from.knobs[k]);
    }
}

struct template_record {
    std::string name;
    std::string image;
    bool hide_name = false;
    int page_count = 0;
    int current_page = 0;
    MidiPageControls controls;
};

struct page_record {
    int current_page = 0;
    MidiPageControls controls;
};

// One knob value or button state of the current page.
struct control_value {
    std::uint8_t index = 0;
    std::uint8_t value = 0;
};

// What one batch sends; the single changes sit in fixed arrays, so a batch
// of turning knobs allocates nothing.
struct batch_records {
    std::optional<template_record> whole;
    std::optional<page_record> page;
    int current_page = 0;
    std::array<control_value, controls_per_kind> knobs{};
    std::size_t knob_count = 0;
    std::array<control_value, controls_per_kind> buttons{};
    std::size_t button_count = 0;
};

// The set bits of `mask` in ascending order whose control is present.
std::size_t collect(std::uint32_t mask, const MidiPageControls& controls, std::size_t first,
                    std::array<control_value, controls_per_kind>& into)
{
    std::size_t count = 0;
    // Clearing the lowest set bit each round gives ascending indexes: mask 0b100110 yields 1, then
    // 2, then 5, and ends at zero.
    for (; mask != 0; mask &= mask - 1) {
        const auto index = static_cast<std::size_t>(std::countr_zero(mask));
        // The bound keeps both array accesses in range. A control that has gone from the page
        // since its bit was set is skipped.
        if (index < controls_per_kind && controls[first + index]) {
            into[count++] = {static_cast<std::uint8_t>(index), controls[first + index]->state};
        }
    }
    return count;
}

}  // namespace

DeviceDisplayMIDIParameterModelObserver::DeviceDisplayMIDIParameterModelObserver(
    std::shared_ptr<AbstractDeviceDisplayController> controller)
    : AbstractRateLimitedDeviceDisplayObserver(std::move(controller))
{
}

bool DeviceDisplayMIDIParameterModelObserver::hasPendingChanges() const
{
    // The mutex is not recursive, so code that already holds it must call pending() and not this
    // method.
    std::lock_guard lock(mutex_);
    return pending();
}

void DeviceDisplayMIDIParameterModelObserver::flush()
{
    flushBatch();
}

bool DeviceDisplayMIDIParameterModelObserver::pending() const
{
    return templateDirty_ || pageDirty_ || changedKnobs_ != 0 || changedButtons_ != 0;
}

// A batch already asked for comes and takes this change too: asking again
// would only post another start request per change.
void DeviceDisplayMIDIParameterModelObserver::requestIfIdle(bool wasPending)
{
    if (!wasPending) {
        requestBatch();
    }
}

const MidiPageControls& DeviceDisplayMIDIParameterModelObserver::currentControls() const
{
    // Stands in when the current page lies past the template's pages, so that the screen gets an
    // empty page. It is static because a reference to it is returned.
    static const MidiPageControls none{};
    const std::uint8_t page = currentPage_.load();
    return page < pageCount_ ? pages_[page] : none;
}

void DeviceDisplayMIDIParameterModelObserver::model_changed(const pmx::midi::parameter_pages_model& model)
{
    std::lock_guard lock(mutex_);
    // Must be read before the marks are set below; read afterwards it would be true every time and
    // no batch would be requested.
    const bool wasPending = pending();
    templateName_ = model.template_name;
    imageData_ = model.image_data;
    hideName_ = model.hide_template_name;
    currentPage_.store(model.current_page);
    // A model that claims more pages than the mirror can hold is cut to the mirror's size, which
    // keeps the copy loop inside both arrays.
    const std::uint32_t count = std::min<std::uint32_t>(model.page_count, page_capacity);
    for (std::uint32_t p = 0; p < page_capacity; ++p) {
        if (p < count) {
            assign_page(pages_[p], model.pages[p]);
        } else {
            // Clears what a longer template left behind.
            pages_[p] = MidiPageControls{};
        }
    }
    pageCount_ = count;
    templateDirty_ = true;
    requestIfIdle(wasPending);
}

void DeviceDisplayMIDIParameterModelObserver::page_changed(const pmx::midi::parameter_pages_model& model)
{
    if (model.current_page >= page_capacity) {
        return;
    }
    std::lock_guard lock(mutex_);
    const bool wasPending = pending();
    currentPage_.store(model.current_page);
    // Copies the page again because button and knob changes were ignored while it was not shown;
    // without this the screen would show old values.
    if (model.current_page < pageCount_ && model.current_page < model.page_count) {
        assign_page(pages_[model.current_page], model.pages[model.current_page]);
    }
    // A pending template carries the new current page.
    if (!templateDirty_) {
        pageDirty_ = true;
        requestIfIdle(wasPending);
    }
}

void DeviceDisplayMIDIParameterModelObserver::button_changed(const pmx::midi::parameter_pages_model& model,
                                                             std::uint8_t page, std::uint8_t button)
{
    // Turned away before taking the lock, so turning controls of other pages costs no locking. The
    // current page is compared once more below, under the mutex.
    if (page != currentPage_.load() || button >= controls_per_kind || page >= model.page_count) {
        return;
    }
    std::lock_guard lock(mutex_);
    std::optional<MidiPageControl>& mirrored = pages_[page][button];
    const auto& changed = model.pages[page].buttons[button];
    if (page >= pageCount_ || !mirrored || !changed) {
        return;
    }
    // Only the state is taken over; label and definition stay as the last template or page copy
    // left them.
    mirrored->state = changed->state;
    // The mirror already has the new state, and a pending template or page is copied from the
    // mirror when the batch runs, so no bit is needed.
    if (templateDirty_ || pageDirty_ || page != currentPage_.load()) {
        return;
    }
    const bool wasPending = pending();
    // One bit per button: pressing button 2 several times leaves the mask at 0b100, and the batch
    // sends the last state once.
    changedButtons_ |= 1U << button;
    requestIfIdle(wasPending);
}

void DeviceDisplayMIDIParameterModelObserver::knob_changed(const pmx::midi::parameter_pages_model& model,
                                                           std::uint8_t page, std::uint8_t knob)
{
    if (page != currentPage_.load() || knob >= controls_per_kind || page >= model.page_count) {
        return;
    }
    std::lock_guard lock(mutex_);
    std::optional<MidiPageControl>& mirrored = pages_[page][controls_per_kind + knob];
    const auto& changed = model.pages[page].knobs[knob];
    if (page >= pageCount_ || !mirrored || !changed) {
        return;
    }
    // Unlike a button, a knob is mirrored as a whole entry, though the batch for a single change
    // sends only its value.
    assign_knob(mirrored, changed);
    if (templateDirty_ || pageDirty_ || page != currentPage_.load()) {
        return;
    }
    const bool wasPending = pending();
    changedKnobs_ |= 1U << knob;
    requestIfIdle(wasPending);
}

void DeviceDisplayMIDIParameterModelObserver::performModelUpdates()
{
    batch_records records;
    {
        std::lock_guard lock(mutex_);
        // A batch that finds nothing marked leaves the view model untouched.
        if (!pending()) {
            return;
        }
        const int current = currentPage_.load();
        records.current_page = current;
        if (templateDirty_) {
            // The strings and controls are copied while the lock is held, so a notification
            // arriving during the screen update cannot alter them halfway.
            records.whole = template_record{templateName_, imageData_, hideName_, static_cast<int>(pageCount_),
                                            current, currentControls()};
        } else if (pageDirty_) {
            records.page = page_record{current, currentControls()};
        } else {
            const MidiPageControls& controls = currentControls();
            records.knob_count = collect(changedKnobs_, controls, controls_per_kind, records.knobs);
            records.button_count = collect(changedButtons_, controls, 0, records.buttons);
        }
        // Cleared in the same locked section as the copy. A change that comes later finds nothing
        // pending and asks for a new batch, so it is neither lost nor sent twice. Bits absorbed by
        // a template or page are dropped here too.
        templateDirty_ = pageDirty_ = false;
        changedKnobs_ = changedButtons_ = 0;
    }
    // The records are captured by reference to a local, so the function must have run before
    // withDeviceModel returns.
    withDeviceModel([&records](DeviceDisplayModel& display) {
        StandaloneMIDIViewModel& midi = *display.midiModel();
        if (records.whole) {
            const template_record& whole = *records.whole;
            midi.setName(whole.name);
            midi.setImageData(whole.image);
            midi.setHideName(whole.hide_name);
            midi.setNumPages(whole.page_count);
            midi.setParameterPage(whole.controls, whole.current_page);
            return;
        }
        if (records.page) {
            midi.setParameterPage(records.page->controls, records.page->current_page);
        }
        for (std::size_t k = 0; k < records.knob_count; ++k) {
            midi.setKnobMidiValue(records.knobs[k].value, records.current_page, records.knobs[k].index);
        }
        for (std::size_t b = 0; b < records.button_count; ++b) {
            // Any state other than zero counts as checked.
            midi.setPageButtonChecked(records.buttons[b].value != 0, records.current_page, records.buttons[b].index);
        }
    });
}

}  // namespace vq::odr::renderer
