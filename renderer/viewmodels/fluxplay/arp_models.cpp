#include "viewmodels/fluxplay/arp_models.hpp"

#include "app/core/tables/engine_name_tables.hpp"
#include "viewmodels/fluxplay/fluxplay_menus.hpp"
#include "viewmodels/store_and_notify.hpp"
#include "viewmodels/utf8_text.hpp"

#include <cstddef>
#include <string_view>
#include <variant>

namespace vq::odr::renderer {
namespace {

template <class Value>
Value* place(ErpRowModel& row, int encoder, const char* name, const char* section, Value* value)
{
    ErpParameter* parameter = row.parameter(encoder);
    parameter->setName(QString::fromUtf8(name));
    parameter->setSectionName(QString::fromUtf8(section));
    parameter->setValue(value, true);
    parameter->setVisible(true);
    return value;
}

QString rateName(models::arpeggiator_rate rate)
{
    const auto index = static_cast<qsizetype>(rate);
    return index < arp_rate_names.size() ? arp_rate_names[index] : QString();
}

constexpr float gate_minimum = 0.01F;
constexpr float gate_maximum = 2.0F;

}  // namespace

ArpModel::ArpModel(QObject* parent) : QObject(parent)
{
    for (auto& button : shortcuts_) {
        button = std::make_unique<SingleScreenButton>();
        button->setCheckable(true);
        button->setEnabled(true);
    }
    rows_[0] = new ErpRowModel(this);
    rows_[1] = new ErpRowModel(this);
    ErpRowModel& main = *rows_[0];
    ErpRowModel& advanced = *rows_[1];

    mode_ = place(main, Mode, "Mode", "MAIN", new ToggleErpValueModel);
    mode_->setOnOffStrings(QStringLiteral("Note Repeat"), QStringLiteral("Arpeggiator"));
    mode_->setOn(true);
    type_ = place(main, Type, "Type", "MAIN", new MenuErpValueModel);
    rate_ = place(main, Rate, "Rate", "RHYTHM", new MenuErpValueModel);
    sequence_ = place(main, Sequence, "Sequence", "RHYTHM", new CollapsedMenuErpValueModel);
    swing_ = place(main, Swing, "Swing", "RHYTHM", new FluxplayFloatRangeErpValue);
    octaves_ = place(main, Octaves, "Octaves", "OTHER", new CollapsedMenuErpValueModel);
    dynamic_ = place(main, Dynamic, "Dynamic", "OTHER", new FluxplayFloatRangeErpValue);
    gate_ = place(main, Gate, "Gate", "OTHER", new FluxplayFloatRangeErpValue);
    retrigger_ = place(advanced, Retrigger, "Retrigger", "ADVANCED", new CollapsedMenuErpValueModel);
    repeat_ = place(advanced, Repeat, "Repeat", "ADVANCED", new CollapsedMenuErpValueModel);
    offset_ = place(advanced, Offset, "Offset", "ADVANCED", new CollapsedMenuErpValueModel);
    inversion_ = place(advanced, Inversion, "Inversion", "ADVANCED", new CollapsedMenuErpValueModel);
    minKey_ = place(advanced, MinKey, "Min Key", "RANGE", new FluxplayNoteRangeErpValue);
    maxKey_ = place(advanced, MaxKey, "Max Key", "RANGE", new FluxplayNoteRangeErpValue);

    main.setCurrentPage(0);
    advanced.setCurrentPage(1);
    advanced.setNumPages(2);

    connect(mode_, &ToggleErpValueModel::onChanged, this, [this] {
        updateMode();
        emit noteRepeatSelectedChanged();
    });
    updateMode();
}

ArpModel::~ArpModel() = default;

ErpRowModel* ArpModel::row(int index) const
{
    return index >= 0 && index < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(index)] : nullptr;
}

void ArpModel::setPage(std::uint8_t page)
{
    store_and_notify(this, page_, page, &ArpModel::arpRowModelChanged);
}

void ArpModel::setHold(bool hold)
{
    store_and_notify(this, hold_, hold, &ArpModel::holdChanged);
}

SingleScreenButton* ArpModel::shortcutButton(int index) const
{
    return index >= 0 && index < shortcut_count ? shortcuts_[static_cast<std::size_t>(index)].get() : nullptr;
}

void ArpModel::setShortcut(int index, const QString& text, bool checked)
{
    if (SingleScreenButton* button = shortcutButton(index)) {
        button->setText(text);
        button->setChecked(checked);
    }
}

void ArpModel::updateMode()
{
    const bool noteRepeat = mode_->on();
    if (ErpRowModel* main = rows_[0]) {
        main->setNumPages(noteRepeat ? 1 : 2);
        for (const int slot : {Type, Sequence, Octaves, Dynamic}) {
            main->parameter(slot)->setVisible(!noteRepeat);
        }
    }
    if (noteRepeat) {
        setPage(0);
    }
}

OnboardArpEngineModel::OnboardArpEngineModel(QObject* parent) : ArpEngineModel(parent)
{
    apply(data_, true);
}

void OnboardArpEngineModel::setArpeggiatorData(const models::arpeggiator_model_data& data)
{
    engine()->mode().setOn(data.mode == models::arpeggiator_mode::note_repeat);
    if (data.enabled != data_.enabled) {
        data_.enabled = data.enabled;
        emit enabledChanged();
    }
    const bool same = data.mode == data_.mode && data.hold == data_.hold && data.shortcuts == data_.shortcuts &&
                      data.current_shortcut == data_.current_shortcut && data.page == data_.page;
    if (!same) {
        apply(data, false);
        if (data.current_shortcut != data_.current_shortcut ||
            data.current_shortcut_settings().rate != data_.current_shortcut_settings().rate ||
            data.hold != data_.hold) {
            emit buttonStateChanged();
        }
    }
    data_ = data;
    if (!initialised_) {
        initialised_ = true;
        emit buttonStateChanged();
    }
}

void OnboardArpEngineModel::apply(const models::arpeggiator_model_data& data, bool everything)
{
    ArpModel& arp = *engine();
    const models::arpeggiator_shortcut_data& shortcut = data.current_shortcut_settings();
    setMenu(arp.rate(), arp_rate_names, static_cast<int>(shortcut.rate));
    arp.swing().setRange(0.0F, 1.0F, shortcut.swing);
    arp.gate().setRange(gate_minimum, gate_maximum, shortcut.gate);
    arp.setHold(data.hold);
    for (std::size_t i = 0; i < data.shortcuts.size(); ++i) {
        arp.setShortcut(static_cast<int>(i), rateName(data.shortcuts[i].rate), data.is_current_shortcut(i));
    }
    if (!everything && data.mode != models::arpeggiator_mode::arpeggiator) {
        return;
    }
    arp.dynamic().setRange(gate_minimum, gate_maximum, shortcut.dynamic);
    setMenu(arp.type(), arp_type_names, static_cast<int>(shortcut.type));
    const auto sequence = shortcut.sequence_number ? std::optional<int>(*shortcut.sequence_number) : std::nullopt;
    setMenu(arp.sequence(), arp_sequence_names, arpSequenceNameIndex(sequence));
    setMenu(arp.octaves(), arp_octave_names, arpOctaveNameIndex(shortcut.octaves));
    setMenu(arp.retrigger(), arp_retrigger_names, shortcut.retrigger);
    setMenu(arp.repeat(), arp_repeat_names, arpRepeatNameIndex(shortcut.repeat));
    setMenu(arp.offset(), arp_offset_names, arpOffsetNameIndex(shortcut.offset));
    setMenu(arp.inversion(), arp_inversion_names, shortcut.inversion);
    arp.minKey().setNote(shortcut.min_key, 0, shortcut.max_key);
    arp.maxKey().setNote(shortcut.max_key, shortcut.min_key, 127);
}

void ExternalArpEngineModel::setData(bool enabled, const models::fluxplay_arpeggiator_engine_model& settings,
                                     bool modeInteractive)
{
    store_and_notify(this, enabled_, enabled, &ArpEngineModel::enabledChanged);
    store_and_notify(this, modeInteractive_, modeInteractive, &ArpEngineModel::modeInteractiveChanged);

    const auto buttons = [](const auto& held) { return std::pair(held.softbutton_shortcuts, held.hold); };
    const auto oldButtons = std::visit(buttons, settings_);
    const bool sameAlternative = initialised_ && settings.index() == settings_.index();
    settings_ = settings;
    std::visit([this](const auto& held) { apply(held); }, settings_);
    if (!sameAlternative) {
        engine()->mode().setOn(std::holds_alternative<models::fluxplay_note_repeat_settings>(settings_));
        initialised_ = true;
    }
    // A new alternative shows its shortcuts and hold too.
    if (!sameAlternative || std::visit(buttons, settings_) != oldButtons) {
        emit buttonStateChanged();
    }
}

void ExternalArpEngineModel::apply(const models::fluxplay_arpeggiator_settings& settings)
{
    ArpModel& arp = *engine();
    setMenu(arp.type(), settings.type);
    setMenu(arp.rate(), settings.rate);
    setMenu(arp.sequence(), settings.sequence);
    setMenu(arp.octaves(), settings.octaves);
    setMenu(arp.retrigger(), settings.retrigger);
    setMenu(arp.repeat(), settings.repeat);
    setMenu(arp.offset(), settings.offset);
    setMenu(arp.inversion(), settings.inversion);
    applySwing(settings.swing);
    arp.dynamic().setRange(settings.dynamic.min, settings.dynamic.max, settings.dynamic.value);
    arp.gate().setRange(settings.gate.min, settings.gate.max, settings.gate.value);
    arp.minKey().setNote(settings.min_key.value, settings.min_key.min, settings.min_key.max);
    arp.maxKey().setNote(settings.max_key.value, settings.max_key.min, settings.max_key.max);
    applyShortcuts(settings.softbutton_shortcuts, settings.hold);
}

void ExternalArpEngineModel::apply(const models::fluxplay_note_repeat_settings& settings)
{
    ArpModel& arp = *engine();
    setMenu(arp.rate(), settings.rate);
    applySwing(settings.swing);
    arp.gate().setRange(settings.gate.min, settings.gate.max, settings.gate.value);
    applyShortcuts(settings.softbutton_shortcuts, settings.hold);
}

void ExternalArpEngineModel::applySwing(const std::optional<models::fluxplay_value_range>& swing)
{
    ArpModel& arp = *engine();
    if (swing) {
        arp.swing().setRange(swing->min, swing->max, swing->value);
    }
    if (ErpRowModel* main = arp.row(0)) {
        main->parameter(ArpModel::Swing)->setVisible(swing.has_value());
    }
}

void ExternalArpEngineModel::applyShortcuts(const models::fluxplay_softbutton_shortcuts& shortcuts, bool hold)
{
    ArpModel& arp = *engine();
    arp.setHold(hold);
    for (std::size_t i = 0; i < shortcuts.size(); ++i) {
        const auto& label = shortcuts[i].label;
        arp.setShortcut(static_cast<int>(i), from_utf8(std::string_view(label.data(), label.size())),
                        shortcuts[i].enabled);
    }
}

}  // namespace vq::odr::renderer
