#include "app/main/renderer_main.hpp"

int main(int argc, char** argv)
{
    return vq::odr::renderer::runRenderer(argc, argv);
}
