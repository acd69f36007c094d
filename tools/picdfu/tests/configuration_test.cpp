#include "picdfu/configuration.hpp"

#include "dfutool/image/firmware_image.hpp"

#include <gtest/gtest.h>

namespace picdfu {
namespace {

namespace Display = VQ::Kestrel2::Display;

bool decode(const std::string& text, Configuration& configuration)
{
    return YAML::convert<Configuration>::decode(YAML::Load(text), configuration);
}

TEST(PicdfuConfiguration, ReadsEveryFieldAndTheDisplayIdsOfTheImages)
{
    Configuration configuration;
    ASSERT_TRUE(decode("bcdDevice: 0x0207\n"
                       "idProduct: 0x2110\n"
                       "idVendor: 4660\n"
                       "maxSize: 010\n"
                       "format: BGR-565-RLE\n"
                       "display: 1\n"
                       "images:\n"
                       "  - plain.png\n"
                       "  - second.png: 2\n"
                       "  - wrapped.png: 258\n",
                       configuration));
    EXPECT_EQ(configuration.bcdDevice, 0x0207);
    EXPECT_EQ(configuration.idProduct, 0x2110);
    EXPECT_EQ(configuration.idVendor, 4660);
    EXPECT_EQ(configuration.maxSize, 8U) << "a leading 0 is octal";
    EXPECT_EQ(configuration.format, Display::kBGR565RLE);
    ASSERT_EQ(configuration.images.size(), 3U);
    EXPECT_EQ(configuration.images[0].fileName, "plain.png");
    EXPECT_EQ(configuration.images[0].display, 1);
    EXPECT_EQ(configuration.images[1].display, 2);
    EXPECT_EQ(configuration.images[2].fileName, "wrapped.png");
    EXPECT_EQ(configuration.images[2].display, 2) << "the low 8 bits of 258";
}

TEST(PicdfuConfiguration, OptionalFieldsKeepTheirDefaults)
{
    Configuration configuration;
    ASSERT_TRUE(decode("{bcdDevice: 1, idProduct: 2, images: []}", configuration));
    EXPECT_EQ(configuration.idVendor, dfutool::FirmwareImage::kMakerVendorId);
    EXPECT_EQ(configuration.maxSize, 0U);
    EXPECT_EQ(configuration.format, Display::kRGB565);
    EXPECT_TRUE(configuration.images.empty());
}

TEST(PicdfuConfiguration, FormatsAreNamedExactly)
{
    struct Case {
        const char* name;
        int value;  // -1: refused
    };
    const Case cases[] = {{"RGB-8", 16},        {"BGR-8", 20},        {"ARGB-5", 26},    {"RGB-565", 32},
                          {"RGB-8-RLE", 0x50},  {"RGB-565-RLE", 0x60}, {"rgb-565", -1},   {"MONO-C", -1},
                          {"Custom", -1},       {"'RGB-565 '", -1},     {"[RGB-565]", -1}};
    for (const auto& c : cases) {
        Display::DataFormat format = Display::kRGB565;
        const bool known = YAML::convert<Display::DataFormat>::decode(YAML::Load(c.name), format);
        EXPECT_EQ(known, c.value >= 0) << c.name;
        if (known) {
            EXPECT_EQ(format, c.value) << c.name;
        }
    }
}

TEST(PicdfuConfiguration, MissingOrIllFormedFieldsFailTheConversion)
{
    const char* descriptions[] = {
        "bcdDevice: 1\nidProduct: 2\n",                           // no images
        "bcdDevice: 1\nidProduct: 2\nimages: a.png\n",            // images not a sequence
        "idProduct: 2\nimages: []\n",                             // no bcdDevice
        "bcdDevice: 1\nimages: []\n",                             // no idProduct
        "bcdDevice: 0x10000\nidProduct: 2\nimages: []\n",         // too large for 16 bits
        "bcdDevice: -1\nidProduct: 2\nimages: []\n",              // negative
        "bcdDevice: 12abc\nidProduct: 2\nimages: []\n",           // not all consumed
        "bcdDevice: 1\nidProduct: 2\nmaxSize: 0x100000000\nimages: []\n",
        "bcdDevice: 1\nidProduct: 2\ndisplay: 256\nimages: []\n", // display above 255
        "bcdDevice: 1\nidProduct: 2\nformat: [RGB-8]\nimages: []\n",
        "bcdDevice: 1\nidProduct: 2\nimages: [[a.png]]\n",        // an image as a sequence
        "bcdDevice: 1\nidProduct: 2\nimages: [{[a]: 1}]\n",       // a key that is no scalar
        "bcdDevice: 1\nidProduct: 2\nimages: [{a.png: x}]\n",     // a display id that is no number
        "bcdDevice: 1\nidProduct: 2\nimages: [{}]\n",
        "bcdDevice: 1\nidProduct: 2\nimages: [~]\n",
        "- just a list\n",
        "",
    };
    for (const char* text : descriptions) {
        Configuration configuration;
        EXPECT_FALSE(decode(text, configuration)) << text;
    }
    EXPECT_THROW(YAML::Load("images: []\n").as<Configuration>(), YAML::TypedBadConversion<Configuration>);
}

}  // namespace
}  // namespace picdfu
