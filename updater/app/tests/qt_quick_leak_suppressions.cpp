// Qt Quick 6.4 keeps the textures of Image items in its render context past
// the application's end, and on X11 Qt's D-Bus connection leaves a read
// buffer of libdbus; LeakSanitizer would report them at exit. Full allocation
// stacks let the suppressions name Qt's functions.

extern "C" char const* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" char const* __lsan_default_suppressions()
{
    return "leak:QSGRenderContext::textureForFactory\n"
           "leak:QQuickImage::updatePaintNode\n"
           "leak:libdbus-1.so\n";
}
