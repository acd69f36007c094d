#include "app/main/renderer_main.hpp"

#include <QtPlugin>

// The plugin of the QML module TarnCore, linked in statically.
Q_IMPORT_PLUGIN(TarnCorePlugin)

int main(int argc, char** argv)
{
    return vq::odr::renderer::runRenderer(argc, argv);
}
