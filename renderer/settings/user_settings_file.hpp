#pragma once

#include "models/settings/abstract_device_specific_settings.hpp"
#include "models/settings/settings_model_data.hpp"

// The user settings file, /vq/registry/UserData.msgpack: the settings record
// in its one msgpack form, the MIDI templates included.
namespace vq::odr::renderer {

// Fills `record` from the file. With TARN_DEFAULT_SETTINGS set, without a
// file, or when the file cannot be read, does not decode or holds a record
// that is not valid, the device's default record replaces it whole. Keys
// missing from the file keep what `record` holds. The file itself is never
// rewritten; one that fails to load is first copied to UserData.msgpack.bad
// (replacing an older copy) so that the next save cannot lose it. Never throws
// but for a lack of memory.
void load_user_settings(odr::pmx::settings::settings_model_data& record,
                        const AbstractDeviceSpecificSettings& device);

}  // namespace vq::odr::renderer
