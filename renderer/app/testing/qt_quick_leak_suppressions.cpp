// Qt Quick 6.4 keeps the textures of shown Image items, with their pictures,
// in its render context past the application's end, and on X11 Qt's D-Bus
// connection leaves a read buffer of libdbus. LeakSanitizer's fast unwinding
// stops inside Qt, so the suppressions name the Qt frames it sees.
extern "C" char const* __lsan_default_suppressions()
{
    return "leak:QSGRenderContext::textureForFactory\n"
           "leak:QQuickImage::updatePaintNode\n"
           "leak:QSGTexture::QSGTexture\n"
           "leak:QImageData::create\n"
           "leak:QPixmap::fromImage\n"
           "leak:libQt6Quick.so\n"
           "leak:libdbus-1.so\n";
}
