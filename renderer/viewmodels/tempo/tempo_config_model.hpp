#pragma once

#include "engines/models/fluxplay_engine_model_data.hpp"
#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"
#include "viewmodels/screen/screen_view_model.hpp"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>


// The tempo page: the MIDI clock tempo of the play engines as a text with
// two decimals and a "Done" button; the screen reader's focused text is the
// tempo. GUI thread.
namespace vq::odr::renderer {

class TempoConfigModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QString midiClockTempo READ midiClockTempo NOTIFY midiClockTempoChanged)

public:
    explicit TempoConfigModel(QObject* parent = nullptr);

    QObject* buttonRowModel() const override { return buttonRow_; }
    QObject* screenModel() const override { return screenModel_; }

    QString midiClockTempo() const;
    // The tempo of the engines' MIDI configuration, in beats per minute.
    void setMidiClockTempo(const models::fluxplay_engine_model_data& data);
    float tempo() const { return tempo_; }

signals:
    void midiClockTempoChanged();

private:
    float tempo_ = 0.0F;
    QPointer<PageButtonViewModel> buttonRow_;
    QPointer<ScreenViewModel> screenModel_;
};

}  // namespace vq::odr::renderer
