#pragma once

#include "viewmodels/buttons/button_view_model.hpp"
#include "viewmodels/erp/erp_row_model.hpp"
#include "viewmodels/pages/abstract_page_view_model.hpp"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The standalone MIDI page: the active MIDI template's name and image, and
// the current page's eight knobs under the encoders and eight buttons on the
// display buttons. Single knob values and button states count only for the
// page shown. GUI thread.
namespace vq::odr::renderer {

// One control of a template page.
struct MidiPageControl {
    std::string label;
    // Button: pressed; knob: its 7-bit MIDI value.
    std::uint8_t state = 0;
    // Knob: byte 3 is the display type; button: byte 4 not 0 makes it not
    // checkable.
    std::array<std::uint8_t, 5> definition{};
};

// Buttons 0 to 7, then knobs 0 to 7.
using MidiPageControls = std::array<std::optional<MidiPageControl>, 16>;

class StandaloneMIDIViewModel : public AbstractPageViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created from c++")
    Q_PROPERTY(QString name READ name NOTIFY templateChanged)
    Q_PROPERTY(QString imageData READ imageData WRITE setImageDataText NOTIFY templateChanged)
    Q_PROPERTY(bool hideName READ hideName WRITE setHideName NOTIFY templateChanged)
    Q_PROPERTY(ErpRowModel* parameters READ parameters CONSTANT)

public:
    static constexpr int controls_per_kind = 8;

    explicit StandaloneMIDIViewModel(QObject* parent = nullptr);

    QObject* buttonRowModel() const override { return pageButtons_; }
    QObject* erpRowModel() const override { return parameters_; }

    // Each returns whether it changed something.
    bool setName(std::string_view name);
    bool setImageData(std::string_view image);
    bool setImageDataText(const QString& image);
    bool setHideName(bool hide);
    void setNumPages(int count);
    // Shows the page's sixteen controls, also when the page stays.
    void setParameterPage(const MidiPageControls& controls, int page);
    // Only for the page shown; indexes outside 0 to 7 change nothing.
    void setKnobMidiValue(int value, int page, int knob);
    void setPageButtonChecked(bool checked, int page, int button);

    QString name() const { return name_; }
    QString imageData() const { return imageData_; }
    bool hideName() const { return hideName_; }
    ErpRowModel* parameters() const { return parameters_; }
    PageButtonViewModel* pageButtons() const { return pageButtons_; }

signals:
    void templateChanged();
    // The row's page and count of pages, as the row announces them.
    void currentPageChanged();
    void numPagesChanged();

private:
    void setKnob(int index, const std::optional<MidiPageControl>& control);
    void setButton(int index, const std::optional<MidiPageControl>& control);
    bool isShown(int page) const;

    QString name_;
    QString imageData_;
    bool hideName_ = false;
    QPointer<ErpRowModel> parameters_;
    QPointer<PageButtonViewModel> pageButtons_;
};

}  // namespace vq::odr::renderer
