#pragma once

#include "models/settings/settings_model_data.hpp"
#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/device_info/device_info_model.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/pages/dialog.hpp"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>

// The Hardware tab of the settings page: LED brightness and colour, Key
// Glow and display brightness on the encoders; MIDI clock, the MIDI output
// port and the USB MIDI version on the buttons; the dialog that asks for a
// reboot after the MIDI version changed. Shows the device settings only.
// GUI thread.
namespace vq::odr::renderer {

class HardwareSettingsModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(ErpRowModel* parameters READ parameters CONSTANT FINAL)

public:
    enum Slot { LedBrightness = 0, LedColor = 2, KeyGlow = 4, DisplayBrightness = 6 };
    enum Button { SendClock = 2, MidiOutUsb = 3, MidiOutDual = 4, Midi1 = 6, Midi2 = 7 };

    HardwareSettingsModel(std::shared_ptr<DeviceInfoModel> deviceInfo, QObject* parent = nullptr);

    QObject* buttonRowModel() const override { return buttonRow_; }
    QObject* erpRowModel() const override { return erpRow_; }
    QObject* dialog() const override { return dialog_; }
    ErpRowModel* parameters() const { return erpRow_; }

    void setModelData(const odr::pmx::settings::settings_model_data& data);
    // The "Send Clock" button shows while `available`, checked while `on`.
    void setSendClock(bool available, bool on);
    // Byte 1 of the settings page's view state.
    void setRebootDialog(std::uint8_t wanted);

private:
    ButtonViewModel* row() const { return buttonRow_ ? buttonRow_->defaultState() : nullptr; }
    void setUpButtons();
    void checkMidiVersion();
    void checkOutputPort();

    const std::shared_ptr<DeviceInfoModel> deviceInfo_;
    std::uint8_t rebootDialogWanted_ = 0;
    QPointer<PageButtonViewModel> buttonRow_;
    QPointer<ErpRowModel> erpRow_;
    QPointer<Dialog> dialog_;
    bool usbMidi2Enabled_ = false;
    odr::pmx::settings::midi_output_port outputPort_ = odr::pmx::settings::midi_output_port::usb_priority;
    bool sendClockOn_ = false;
    bool sendClockAvailable_ = false;
};

}  // namespace vq::odr::renderer
