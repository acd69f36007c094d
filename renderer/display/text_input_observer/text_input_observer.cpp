/*
 * Copies the title, text and verdict out of the text input model and posts them as one job to the
 * text input page. Both notifications end in show_text, so the text is set before its verdict in
 * either case.
 */
#include "display/text_input_observer/text_input_observer.hpp"

#include "qml/screen/device_display_model.hpp"

#include <string>

namespace vq::odr::renderer {
namespace {

void show_text(TextInputViewModel& page, const std::string& text, const text_input_validation& verdict)
{
    page.setInput(text.data(), static_cast<qsizetype>(text.size()));
    page.setSaveState(static_cast<int>(verdict.error), verdict.accepted);
}

}  // namespace

void DeviceDisplayTextInputObserver::text_changed(const text_input_model& model)
{
    // Text and verdict are captured by value at the time of the notification, so they belong
    // together even if the model changes before the job runs.
    display_->updateDeviceModel([text = model.text(), verdict = model.validate()](DeviceDisplayModel& display) {
        show_text(*display.textInput(), text, verdict);
    });
}

void DeviceDisplayTextInputObserver::text_input_started(const text_input_model& model)
{
    display_->updateDeviceModel([title = model.title(), text = model.text(),
                                 verdict = model.validate()](DeviceDisplayModel& display) {
        TextInputViewModel& page = *display.textInput();
        page.setContext(title.data(), static_cast<qsizetype>(title.size()));
        show_text(page, text, verdict);
    });
}

}  // namespace vq::odr::renderer
