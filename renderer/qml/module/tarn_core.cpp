#include "qml/module/tarn_core.hpp"

#include "viewmodels/pages/abstract_page_view_model.hpp"

#include <QMetaType>

// Generated with the module's type registrations, which bind it to the URI
// "TarnCore" at static initialisation.
void qml_register_types_TarnCore();

namespace vq::odr::renderer {

void registerTarnCoreTypes()
{
    // The engine runs the registration when a file first imports the module;
    // registering any type of it before then would make that import fail.
    volatile auto registration = &qml_register_types_TarnCore;
    (void)registration;
    // The pages' base has no QML name, but QML meets it as the value of
    // properties: its pointer type is known by its qualified name.
    qRegisterMetaType<AbstractPageViewModel*>();
}

}  // namespace vq::odr::renderer
