#pragma once

#include "app/core/abstract_device_display_controller.hpp"
#include "clients/text_input/text_input_model.hpp"

#include <memory>
#include <utility>

// A text entry to the text input page: a start posts the title, the text and
// the verdict on it, in that order; every edit posts the text and the
// verdict. The end of an entry posts nothing, so the page keeps the last
// text until the next start. One GUI-thread job per notification; nothing is
// kept between them. The device application adds it to the text entry of
// the client whose page has the focus.
namespace vq::odr::renderer {

class DeviceDisplayTextInputObserver final : public text_input_observer {
public:
    explicit DeviceDisplayTextInputObserver(std::shared_ptr<AbstractDeviceDisplayController> display)
        : display_(std::move(display))
    {
    }

    void text_changed(const text_input_model& model) override;
    void text_input_finished(const text_input_model&) override {}
    void text_input_started(const text_input_model& model) override;

private:
    std::shared_ptr<AbstractDeviceDisplayController> display_;
};

}  // namespace vq::odr::renderer
