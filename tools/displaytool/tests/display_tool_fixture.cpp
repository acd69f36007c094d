#include "display_tool_fixture.hpp"
#include "kestrel2/usb/testing/program_run.hpp"

#include "kestrel2/devices/usb_device_db.hpp"
#include "kestrel2/display/picture_encoding.hpp"
#include "uia/picture.hpp"

#include <fstream>

namespace displaytool::testing {

std::uint32_t gradient(int x, int y)
{
    return 0xFF000000u | std::uint32_t(x * 7 % 256) << 16 | std::uint32_t(y * 5 % 256) << 8 | std::uint32_t((x + y) % 256);
}

void writeBitmap(std::string const& path, int width, int height, PixelFunction const& pixel)
{
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const auto dataSize = std::uint32_t(rowBytes * height);
    const auto le32 = [](Bytes& out, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out.push_back(std::uint8_t(value >> (8 * i)));
    };
    Bytes file{'B', 'M'};
    le32(file, 54 + dataSize);
    le32(file, 0);
    le32(file, 54);
    le32(file, 40);
    le32(file, std::uint32_t(width));
    le32(file, std::uint32_t(height));  // bottom-up
    file.insert(file.end(), {1, 0, 24, 0});
    le32(file, 0);
    le32(file, dataSize);
    for (int i = 0; i < 4; ++i)
        le32(file, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = pixel(x, y);
            file.insert(file.end(), {std::uint8_t(colour), std::uint8_t(colour >> 8), std::uint8_t(colour >> 16)});
        }
        file.insert(file.end(), std::size_t(rowBytes - width * 3), 0);
    }
    dfutool::testing::writeBytes(path, file);
}

EmulatedDisplaySpec bulkDisplay(std::uint16_t width, std::uint16_t height, std::uint8_t format)
{
    EmulatedDisplaySpec spec;
    spec.vendorId = VQ::Kestrel2::USBDeviceDB::vendorId;
    spec.width = width;
    spec.height = height;
    spec.dataFormat = format;
    return spec;
}

EmulatedDisplay& DisplayToolProgram::plug(EmulatedDisplaySpec spec)
{
    displays.push_back(std::make_unique<EmulatedDisplay>(testbed, std::move(spec)));
    return *displays.back();
}

dfutool::testing::ToolRun DisplayToolProgram::run(std::vector<std::string> const& arguments) const
{
    auto run = dfutool::testing::runTool(VQ_DISPLAYTOOL_PROGRAM, arguments, folder.path());
    run.err = VQ::Kestrel2::Testing::withoutRealTimePriorityRefusals(run.err);
    return run;
}

void DisplayToolProgram::writeScript(std::string const& name, std::string const& text) const
{
    dfutool::testing::writeText(path(name), text);
}

std::string LuaScript::runScript(std::string const& text)
{
    writeScript("script.lua", text);
    const auto result = run({"-l", "script.lua"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.substr(0, 1), "\n");
    return result.out.substr(1, result.out.size() - 2);
}

Bytes encoded(int width, int height, std::uint8_t format, PixelFunction const& pixel)
{
    VQ::UIA::Picture picture;
    picture.setSize(width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, pixel(x, y));
    Bytes data(std::size_t(width * height * 4 + 16));
    std::uint8_t* cursor = data.data();
    EXPECT_TRUE(VQ::Kestrel2::Display::encodePicture(picture, 0, 0, width, height,
                                                     VQ::Kestrel2::Display::DataFormat(format), cursor,
                                                     unsigned(data.size()), nullptr));
    data.resize(std::size_t(cursor - data.data()));
    return data;
}

}  // namespace displaytool::testing
