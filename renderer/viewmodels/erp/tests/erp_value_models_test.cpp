#include "viewmodels/erp/erp_value_models.hpp"
#include "viewmodels/testing/qt_application.hpp"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vq::odr::renderer {
namespace {

class ErpValues : public ::testing::Test {
protected:
    testing::qt_application app;
};

TEST_F(ErpValues, EachClassHasItsStyleAndFreshText)
{
    struct test_case {
        std::string name;
        std::function<std::unique_ptr<BaseErpValueModel>()> make;
        int style;
        QString text;
    };
    const std::vector<test_case> cases{
        {"base", [] { return std::make_unique<BaseErpValueModel>(); }, BaseErpValueModel::String, ""},
        {"value", [] { return std::make_unique<ValueErpValueModel>(); }, BaseErpValueModel::Value, ""},
        {"knob", [] { return std::make_unique<KnobErpValueModel>(); }, BaseErpValueModel::Knob, ""},
        {"discrete", [] { return std::make_unique<DiscreteErpValueModel>(); }, BaseErpValueModel::Discrete, ""},
        {"number", [] { return std::make_unique<NumberDisplayDiscreteErpValueModel>(-128, 256); },
         BaseErpValueModel::Discrete, "-128"},
        {"percentage", [] { return std::make_unique<PercentageDiscreteErpValueModel>(); },
         BaseErpValueModel::Discrete, "0"},
        {"note range", [] { return std::make_unique<NoteRangeErpValue>(); }, BaseErpValueModel::DiscreteSlider,
         "C-2"},
        {"menu", [] { return std::make_unique<MenuErpValueModel>(); }, BaseErpValueModel::Menu, ""},
        {"collapsed menu", [] { return std::make_unique<CollapsedMenuErpValueModel>(); },
         BaseErpValueModel::Discrete, ""},
        {"toggle", [] { return std::make_unique<ToggleErpValueModel>(); }, BaseErpValueModel::Toggle, "Off"},
        {"power", [] { return std::make_unique<PowerToggleErpValueModel>(); }, BaseErpValueModel::Power, "Off"},
        {"icon toggle", [] { return std::make_unique<IconToggleErpValueModel>(); }, BaseErpValueModel::Icon,
         "Off"},
    };
    for (const auto& test : cases) {
        const auto model = test.make();
        EXPECT_EQ(model->parameterStyle(), test.style) << test.name;
        EXPECT_EQ(model->property("parameterStyle").toInt(), test.style) << test.name;
        EXPECT_EQ(model->valueString(), test.text) << test.name;
    }
}

TEST_F(ErpValues, ValueChangesReachTheTextOfTheDerivedKinds)
{
    struct test_case {
        std::string name;
        std::function<std::unique_ptr<BaseErpValueModel>()> make;
        std::function<void(BaseErpValueModel&)> change;
        QString text;
        int text_signals;
    };
    const std::vector<test_case> cases{
        {"number", [] { return std::make_unique<NumberDisplayDiscreteErpValueModel>(10); },
         [](BaseErpValueModel& m) { static_cast<DiscreteErpValueModel&>(m).setValue(7); }, "7", 1},
        {"number offset", [] { return std::make_unique<NumberDisplayDiscreteErpValueModel>(-128, 256); },
         [](BaseErpValueModel& m) {
             static_cast<NumberDisplayDiscreteErpValueModel&>(m).setOffset(-128);
             static_cast<NumberDisplayDiscreteErpValueModel&>(m).setOffset(1);
         },
         "1", 1},
        {"percentage at 100", [] { return std::make_unique<PercentageDiscreteErpValueModel>(); },
         [](BaseErpValueModel& m) { static_cast<DiscreteErpValueModel&>(m).setValue(100); }, "100", 1},
        {"toggle on", [] { return std::make_unique<ToggleErpValueModel>(); },
         [](BaseErpValueModel& m) { static_cast<ToggleErpValueModel&>(m).setOn(true); }, "On", 1},
        {"toggle same texts", [] { return std::make_unique<PowerToggleErpValueModel>(); },
         [](BaseErpValueModel& m) { static_cast<ToggleErpValueModel&>(m).setOnOffStrings("On", "Off"); }, "Off",
         1},
        {"plain discrete keeps its text", [] { return std::make_unique<DiscreteErpValueModel>(); },
         [](BaseErpValueModel& m) { static_cast<DiscreteErpValueModel&>(m).setValue(3); }, "", 0},
    };
    for (const auto& test : cases) {
        const auto model = test.make();
        QSignalSpy text(model.get(), &BaseErpValueModel::valueStringChanged);
        test.change(*model);
        EXPECT_EQ(model->valueString(), test.text) << test.name;
        EXPECT_EQ(text.count(), test.text_signals) << test.name;
    }
    PercentageDiscreteErpValueModel percentage;
    EXPECT_EQ(percentage.numValues(), 101);
}

TEST_F(ErpValues, SetValueStringEmitsOncePerChangedText)
{
    BaseErpValueModel model;
    QSignalSpy text(&model, &BaseErpValueModel::valueStringChanged);
    model.setValueString("-3 dB", "minus 3 decibel");
    EXPECT_EQ(text.count(), 2);
    model.setValueString("-3 dB", "minus 3 decibel");
    EXPECT_EQ(text.count(), 2);
    EXPECT_EQ(model.accessibleText(), "minus 3 decibel");
    model.setAccessibleText("");
    EXPECT_EQ(text.count(), 3);
}

TEST_F(ErpValues, MenuPastItsItemsShowsNothing)
{
    MenuErpValueModel menu;
    QSignalSpy count(&menu, &DiscreteErpValueModel::numValuesChanged);
    QSignalSpy icon(&menu, &MenuErpValueModel::iconChanged);
    menu.setItemsAndIcons({"Saw", "Sine"}, {"saw.webp"});
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(icon.count(), 1);
    EXPECT_EQ(menu.valueString(), "Saw");
    EXPECT_EQ(menu.icon(), "saw.webp");

    menu.setValue(1);
    EXPECT_EQ(menu.valueString(), "Sine");
    EXPECT_TRUE(menu.icon().isEmpty());
    menu.setValue(5);
    EXPECT_TRUE(menu.valueString().isEmpty());
    EXPECT_EQ(menu.numValues(), 2);
    EXPECT_EQ(menu.value(), 5);

    menu.setItemsAndIcons({"Saw", "Sine"}, {"saw.webp"});
    EXPECT_EQ(count.count(), 1);
}

TEST_F(ErpValues, MenuRemoveAndAddItems)
{
    MenuErpValueModel menu;
    menu.setItemsAndIcons({"A", "B", "C"}, {});
    QSignalSpy items(&menu, &MenuErpValueModel::itemsChanged);
    QSignalSpy icon(&menu, &MenuErpValueModel::iconChanged);

    menu.removeItem(1);
    menu.removeItem(7);
    EXPECT_EQ(menu.items(), QStringList({"A", "C"}));
    EXPECT_EQ(items.count(), 0);

    menu.addItem("D", "");
    EXPECT_TRUE(menu.icons().isEmpty());
    menu.addItem("E", "e.webp");
    EXPECT_EQ(menu.icons(), QStringList({"", "", "", "e.webp"}));
    EXPECT_EQ(items.count(), 2);
    EXPECT_EQ(icon.count(), 1);
}

TEST_F(ErpValues, IconTablesOfFilterTypesAndWaveforms)
{
    MenuErpValueModel filters;
    filters.setFilterTypeItems({{models::filter_type::hi_pass, "HP"}, {std::nullopt, "Off"},
                                {models::filter_type::band_reject, "Notch"}});
    EXPECT_EQ(filters.items(), QStringList({"HP", "Off", "Notch"}));
    EXPECT_EQ(filters.icons(),
              QStringList({"qrc:/qt/qml/TarnCore/resources/qt/images/parameter/filter_type/filter_type_hi_pass_1x.webp",
                           "",
                           "qrc:/qt/qml/TarnCore/resources/qt/images/parameter/filter_type/"
                           "filter_type_band_reject_1x.webp"}));
    filters.setFilterTypeItems({{static_cast<models::filter_type>(16), "Beyond"}});
    EXPECT_EQ(filters.icons(), QStringList({""}));

    MenuErpValueModel waves;
    waves.setWaveformItems({{models::waveform::default_waveform, "Default"},
                            {static_cast<models::waveform>(20), "Complex"},
                            {static_cast<models::waveform>(21), "Beyond"}});
    EXPECT_EQ(waves.icons(),
              QStringList({"qrc:/qt/qml/TarnCore/resources/qt/images/parameter/waveform/waveform_default_1x.webp",
                           "qrc:/qt/qml/TarnCore/resources/qt/images/parameter/waveform/waveform_complex_1x.webp",
                           ""}));
}

TEST_F(ErpValues, NoteRanges)
{
    NoteRangeErpValue note;
    note.setNote(60, 48, 72);
    EXPECT_EQ(note.numValues(), 24);
    EXPECT_EQ(note.value(), 12);
    EXPECT_EQ(note.valueString(), "C3");
    EXPECT_EQ(note.accessibleText(), "C3");

    note.setNote(61, 48, 72);
    EXPECT_EQ(note.accessibleText(), "C-Sharp 3");
    note.setNote(127, 0, 127);
    EXPECT_EQ(note.valueString(), "G8");

    QSignalSpy text(&note, &BaseErpValueModel::valueStringChanged);
    note.setNote(128, 0, 127);
    EXPECT_TRUE(note.valueString().isEmpty());
    EXPECT_TRUE(note.accessibleText().empty());
    EXPECT_EQ(text.count(), 1);
    note.setNote(-1, 0, 127);
    EXPECT_TRUE(note.valueString().isEmpty());
    EXPECT_EQ(note.value(), -1);
}

TEST_F(ErpValues, IconToggleKeepsItsIconAndSignalsChanges)
{
    IconToggleErpValueModel toggle;
    EXPECT_EQ(toggle.icon(), "qrc:/qt/qml/TarnCore/resources/qt/images/toggleTapTempo.webp");
    QSignalSpy icon(&toggle, &IconToggleErpValueModel::iconChanged);
    toggle.setIcon("x");
    toggle.setIcon("x");
    EXPECT_EQ(icon.count(), 1);
}

}  // namespace
}  // namespace vq::odr::renderer
