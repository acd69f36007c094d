#include "gp/storage/istorage.hpp"
#include "uia/loaders/icc_profile.hpp"
#include "uia/loaders/loaders.hpp"
#include "uia/picture.hpp"

#include <lcms2.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace VQ::UIA::DETAIL {
namespace {

constexpr std::size_t kSourceBlockSize = 512;
constexpr int kApp2 = JPEG_APP0 + 2;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Feeds libjpeg from the storage in blocks; skips by relative seeks.
struct StorageSource {
    jpeg_source_mgr pub;
    GP::IStorage* storage;
    JOCTET block[kSourceBlockSize];
};

[[noreturn]] void stopReading(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

void startSource(j_decompress_ptr) {}

boolean fillBlock(j_decompress_ptr cinfo)
{
    auto* source = reinterpret_cast<StorageSource*>(cinfo->src);
    std::size_t received = source->storage->read(source->block, kSourceBlockSize);
    if (received == 0) {
        // A missing end is taken as the end of the image.
        source->block[0] = 0xFF;
        source->block[1] = JPEG_EOI;
        received = 2;
    }
    source->pub.next_input_byte = source->block;
    source->pub.bytes_in_buffer = received;
    return TRUE;
}

void skipBytes(j_decompress_ptr cinfo, long count)
{
    auto* source = reinterpret_cast<StorageSource*>(cinfo->src);
    if (count <= 0)
        return;
    const auto skip = static_cast<std::size_t>(count);
    if (skip <= source->pub.bytes_in_buffer) {
        source->pub.next_input_byte += skip;
        source->pub.bytes_in_buffer -= skip;
        return;
    }
    source->storage->seek64(static_cast<int64_t>(skip - source->pub.bytes_in_buffer), GP::IStorage::eOriginCurrent);
    source->pub.bytes_in_buffer = 0;
}

void endSource(j_decompress_ptr) {}

// Everything one load holds; released in every case.
struct JpegLoad {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    StorageSource source{};
    bool created = false;
    std::vector<uint8_t> profileBytes;
    std::vector<JSAMPLE> row;
    cmsHPROFILE profile = nullptr;
    cmsHPROFILE sRgb = nullptr;
    cmsHTRANSFORM transform = nullptr;

    ~JpegLoad()
    {
        if (transform)
            cmsDeleteTransform(transform);
        if (sRgb)
            cmsCloseProfile(sRgb);
        if (profile)
            cmsCloseProfile(profile);
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

// What libjpeg is asked to deliver and how Little CMS reads it.
struct InputForm {
    J_COLOR_SPACE outColourSpace;
    cmsUInt32Number format;
    cmsColorSpaceSignature profileSpace;
    bool mayUseProfile;
};

bool inputFormFor(const jpeg_decompress_struct& cinfo, InputForm& form)
{
    const cmsUInt32Number channels = CHANNELS_SH(static_cast<cmsUInt32Number>(cinfo.num_components)) | BYTES_SH(1);
    switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE: form = {JCS_GRAYSCALE, COLORSPACE_SH(PT_GRAY) | channels, cmsSigGrayData, false}; return true;
    case JCS_RGB: form = {JCS_RGB, COLORSPACE_SH(PT_RGB) | channels, cmsSigRgbData, true}; return true;
    case JCS_YCbCr: form = {JCS_RGB, COLORSPACE_SH(PT_RGB) | channels, cmsSigRgbData, false}; return true;
    case JCS_CMYK:
    case JCS_YCCK: {
        const cmsUInt32Number inverted = cinfo.saw_Adobe_marker ? FLAVOR_SH(1) : 0;
        form = {JCS_CMYK, COLORSPACE_SH(PT_CMYK) | channels | inverted, cmsSigCmykData, true};
        return true;
    }
    default: return false;
    }
}

std::vector<uint8_t> embeddedProfile(const jpeg_decompress_struct& cinfo)
{
    std::vector<std::span<const uint8_t>> markers;
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker; marker = marker->next) {
        if (marker->marker == kApp2)
            markers.emplace_back(marker->data, marker->data_length);
    }
    return joinIccProfile(markers);
}

// From the embedded profile to sRGB, or a plain format conversion.
bool createTransform(JpegLoad& load, const InputForm& form)
{
    if (!load.profileBytes.empty()) {
        load.profile = cmsOpenProfileFromMem(load.profileBytes.data(), static_cast<cmsUInt32Number>(load.profileBytes.size()));
        if (!load.profile || cmsGetColorSpace(load.profile) != form.profileSpace)
            return false;
        load.sRgb = cmsCreate_sRGBProfile();
        if (!load.sRgb)
            return false;
        load.transform = cmsCreateTransform(load.profile, form.format, load.sRgb, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
    } else {
        load.transform = cmsCreateTransform(nullptr, form.format, nullptr, TYPE_BGRA_8, INTENT_PERCEPTUAL,
                                            cmsFLAGS_NULLTRANSFORM);
    }
    return load.transform != nullptr;
}

// libjpeg reports errors by a long jump back into this function, so nothing
// in it may need destruction.
bool decode(JpegLoad& load, Picture& picture, bool detectAlpha)
{
    jpeg_decompress_struct& cinfo = load.cinfo;
    if (setjmp(load.errors.jump))
        return false;

    jpeg_create_decompress(&cinfo);
    load.created = true;
    cinfo.src = &load.source.pub;
    jpeg_save_markers(&cinfo, kApp2, 0xFFFF);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return false;

    InputForm form{};
    if (!inputFormFor(cinfo, form))
        return false;
    cinfo.out_color_space = form.outColourSpace;
    if (form.mayUseProfile)
        load.profileBytes = embeddedProfile(cinfo);
    if (!createTransform(load, form))
        return false;

    if (!jpeg_start_decompress(&cinfo))
        return false;
    const JDIMENSION width = cinfo.output_width;
    if (cinfo.output_components != static_cast<int>(T_CHANNELS(form.format))
        || !picture.setSize(static_cast<int32_t>(width), static_cast<int32_t>(cinfo.output_height), true))
        return false;
    std::memset(picture.pixels(), 0xFF, std::size_t{width} * cinfo.output_height * sizeof(uint32_t));
    load.row.resize(std::size_t{width} * static_cast<std::size_t>(cinfo.output_components));

    JSAMPROW rowPointer = load.row.data();
    while (cinfo.output_scanline < cinfo.output_height) {
        uint32_t* target = picture.pixels() + std::size_t{cinfo.output_scanline} * width;
        if (jpeg_read_scanlines(&cinfo, &rowPointer, 1) != 1)
            return false;
        cmsDoTransform(load.transform, load.row.data(), target, width);
    }
    jpeg_finish_decompress(&cinfo);
    if (detectAlpha)
        picture.setAlpha(false);
    return true;
}

}  // namespace

bool loadJpeg(Picture& picture, GP::IStorage& storage, bool detectAlpha)
{
    JpegLoad load;
    load.cinfo.err = jpeg_std_error(&load.errors.pub);
    load.errors.pub.error_exit = stopReading;
    load.errors.pub.output_message = ignoreMessage;
    load.source.storage = &storage;
    load.source.pub.init_source = startSource;
    load.source.pub.fill_input_buffer = fillBlock;
    load.source.pub.skip_input_data = skipBytes;
    load.source.pub.resync_to_restart = jpeg_resync_to_restart;
    load.source.pub.term_source = endSource;
    return decode(load, picture, detectAlpha);
}

}  // namespace VQ::UIA::DETAIL
