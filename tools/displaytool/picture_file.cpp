/*
 * Reads a picture by trying the bitmap loader first and the general one second, on one stream.
 */
#include "displaytool/picture_file.hpp"

#include "gp/stream/file_stream.hpp"
#include "uia/picture.hpp"

#include <cstdio>

namespace displaytool {

PictureFileResult readPictureFile(VQ::UIA::Picture& picture, std::string const& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // Returns at once so that errno still tells the caller why the open failed.
    if (!file)
        return PictureFileResult::CannotOpen;
    VQ::GP::FileStream stream(file, VQ::GP::IStorage::eModeRead, false);  // closes the file
    if (picture.loadBMP(stream))
        return PictureFileResult::Loaded;
    // The bitmap attempt may have moved the read position; the second loader must start at the
    // first byte.
    stream.storage()->seek64(0, VQ::GP::IStorage::eOriginBegin);
    return picture.load(stream, 0, false) ? PictureFileResult::Loaded : PictureFileResult::CannotRead;
}

bool loadPictureFile(VQ::UIA::Picture& picture, std::string const& path)
{
    return readPictureFile(picture, path) == PictureFileResult::Loaded;
}

}  // namespace displaytool
