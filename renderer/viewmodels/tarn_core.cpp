#include "viewmodels/tarn_core.hpp"

// Generated with the module's type registrations.
void qml_register_types_TarnCore();

namespace vq::odr::renderer {

void registerTarnCoreTypes()
{
    static const bool registered = [] {
        qml_register_types_TarnCore();
        return true;
    }();
    (void)registered;
}

}  // namespace vq::odr::renderer
