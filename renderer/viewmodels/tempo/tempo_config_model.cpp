#include "viewmodels/tempo/tempo_config_model.hpp"

#include <fmt/format.h>

namespace vq::odr::renderer {
namespace {

// The screen reader's entry for the page's text readout.
constexpr LinkedControl text_readout{3, 0};

}  // namespace

TempoConfigModel::TempoConfigModel(QObject* parent) : AbstractPageViewModel(parent)
{
    auto* row = new ButtonViewModel;
    buttonRow_ = new PageButtonViewModel(row, nullptr, this);
    row->setButtonState(7, QStringLiteral("Done"), true, true, false);

    screenModel_ = new ScreenViewModel(this);
    screenModel_->setTextLinkedControls({text_readout});
    screenModel_->setFocusedItemText(midiClockTempo());
    connect(this, &TempoConfigModel::midiClockTempoChanged, this, [this] {
        if (screenModel_) {
            screenModel_->setFocusedItemText(midiClockTempo());
        }
    });
}

QString TempoConfigModel::midiClockTempo() const
{
    return QString::fromStdString(fmt::format("{:.2f}", tempo_));
}

void TempoConfigModel::setMidiClockTempo(const models::fluxplay_engine_model_data& data)
{
    const float bpm = data.midi_configuration.tempo;
    if (bpm != tempo_) {
        tempo_ = bpm;
        emit midiClockTempoChanged();
    }
}

}  // namespace vq::odr::renderer
