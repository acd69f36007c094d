/*
 * Lists, as literal rows beside each class's meta-object, what the settings, device information
 * and factory test models are expected to expose to QML. SettingsModel is the entry point: its row
 * names the tab models as pointer properties, and the rows after it describe those models one at a
 * time. A tab model reached from SettingsModel therefore appears twice, as a property type in text
 * and as a row of its own, and a renamed class has to be changed in both. Nothing is compared
 * here; the table is only returned.
 */
#include "qml/contract/tests/contract_rows.hpp"

#include "viewmodels/device_info/device_info_model.hpp"
#include "viewmodels/factory_test/factory_test_model.hpp"
#include "viewmodels/settings/general_settings_model.hpp"
#include "viewmodels/settings/hardware_settings_model.hpp"
#include "viewmodels/settings/keybed_settings_model.hpp"
#include "viewmodels/settings/license_model.hpp"
#include "viewmodels/settings/settings_model.hpp"
#include "viewmodels/settings/settings_tabs.hpp"

// The settings page and its tabs, the device information and the factory test.
namespace vq::odr::renderer::contract {

// Returns the rows by value and keeps nothing between calls; the meta-object pointers in them
// refer to static objects that nobody has to free. Property types are plain text such as
// "LicenseModel*", so the compiler does not notice when one falls out of date, whereas a removed
// class or a removed SettingsTab breaks the build through staticMetaObject or QMetaType::fromType.
// When a tab is added, its key and number go into the SettingsTab list, and its model needs a
// property and a row.
std::vector<contract_class> settings_and_device_classes()
{
    using enum access;
    // The tab property is an int, while its possible values are spelled out in the SettingsTab
    // enum: Hardware is 0 and License is 5. Most tab models are constant properties without a
    // signal, but licenseModel is read with licenseModelChanged, so its pointer is expected to be
    // able to change while QML is bound to it. One signal can serve several properties: color,
    // selfTestResult and selfTestExitCode of FactoryTestModel all name changed. Signals with
    // arguments are written with type and parameter name, as in scrollByRequested(float value).
    return {
        {.meta = &SettingsModel::staticMetaObject,
         .name = "SettingsModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("SettingsModel"),
         .properties =
             {
                 {"tab", "int", read, "viewStateModelChanged"},
                 {"activeMidiTemplate", "QString", member, "modelDataChanged"},
                 {"hardwareSettingsModel", "HardwareSettingsModel*", constant},
                 {"keybedSettingsModel", "KeybedSettingsModel*", constant},
                 {"generalSettingsModel", "GeneralSettingsModel*", constant},
                 {"licenseModel", "LicenseModel*", read, "licenseModelChanged"},
                 {"usageDataModel", "UsageDataModel*", constant},
             },
         .emits =
             {
                 "viewStateModelChanged()",
                 "licenseModelChanged()",
                 "modelDataChanged()",
             },
         .enums =
             {
                 {"SettingsTab", QMetaType::fromType<SettingsModel::SettingsTab>(),
                  {{"Hardware", 0}, {"Keybed", 1}, {"AccessMidiTemplate", 2}, {"General", 3}, {"UsageData", 4},
                   {"License", 5}}, scoped, one_byte},
             },
        },
        {.meta = &HardwareSettingsModel::staticMetaObject,
         .name = "HardwareSettingsModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("HardwareSettingsModel"),
         .properties =
             {
                 {"parameters", "ErpRowModel*", constant_final},
             },
        },
        {.meta = &KeybedSettingsModel::staticMetaObject,
         .name = "KeybedSettingsModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("KeybedSettingsModel"),
         .properties =
             {
                 {"parameters", "ErpRowModel*", constant_final},
             },
        },
        {.meta = &GeneralSettingsModel::staticMetaObject,
         .name = "GeneralSettingsModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("GeneralSettingsModel"),
         .properties =
             {
                 {"currentHardwareParam", "ErpParameter*", constant_final},
                 {"deviceGeneralInfo", "QString", read_final, "deviceGeneralInfoChanged"},
             },
         .emits =
             {
                 "scrollByRequested(float value)",
                 "deviceGeneralInfoChanged()",
             },
        },
        {.meta = &UsageDataModel::staticMetaObject,
         .name = "UsageDataModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("UsageDataModel"),
         .properties =
             {
                 {"dataTrackingParam", "ErpParameter*", constant_final},
             },
        },
        {.meta = &LicenseModel::staticMetaObject,
         .name = "LicenseModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("LicenseModel"),
         .properties =
             {
                 {"currentLicenseSelector", "ErpParameter*", constant},
                 {"currentLicenseText", "QString", read, "currentLicenseTextChanged"},
             },
         .emits =
             {
                 "currentLicenseIndexChanged()",
                 "currentLicenseTextChanged()",
                 "scrollByRequested(float value)",
             },
        },
        {.meta = &LicenseBrowser::staticMetaObject,
         .name = "LicenseBrowser",
         .base = "QObject",
         .info = {},
        },
        {.meta = &AccessMidiTemplateModel::staticMetaObject,
         .name = "AccessMidiTemplateModel",
         .base = "AbstractPageViewModel",
         .info = uncreatable("AccessMidiTemplateModel"),
        },
        {.meta = &DeviceInfoModel::staticMetaObject,
         .name = "DeviceInfoModel",
         .base = "QObject",
         .info = uncreatable("DeviceInfoModel"),
         .properties =
             {
                 {"softwareVersion", "QString", constant},
                 {"osVersion", "QString", constant},
                 {"firmwareVersion", "QString", constant},
                 {"agentVersion", "QString", read, "agentVersionChanged"},
                 {"hardwareModel", "QString", constant},
                 {"hardwareSerial", "QString", constant},
                 {"hardwareSerialComponents", "QStringList", constant},
                 {"isUSBHostConnected", "bool", read, "isUSBHostConnectedChanged"},
             },
         .emits =
             {
                 "agentVersionChanged()",
                 "isUSBHostConnectedChanged()",
             },
        },
        {.meta = &FactoryTestModel::staticMetaObject,
         .name = "FactoryTestModel",
         .base = "QObject",
         .info = uncreatable("FactoryTestModel"),
         .properties =
             {
                 {"color", "QColor", member, "changed"},
                 {"selfTestResult", "QString", member, "changed"},
                 {"selfTestExitCode", "int", member, "changed"},
             },
         .emits =
             {
                 "changed()",
             },
        },
    };
}

}  // namespace vq::odr::renderer::contract
