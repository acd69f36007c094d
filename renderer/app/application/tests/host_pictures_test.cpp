#include "app/application/renderer_application.hpp"

#include "app/standin/simulated_board.hpp"
#include "app/testing/screen_probes.hpp"
#include "app/testing/waiting.hpp"
#include "base/os/testing/board_test.hpp"
#include "base/testing/log_capture.hpp"
#include "board/files/application_data_paths.hpp"
#include "board/files/file_helpers.hpp"
#include "models/testing/msgpack_literal.hpp"
#include "protocol/host/asset_cache.hpp"
#include "protocol/host/testing/channel_host.hpp"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

// The agent's pictures on the screen: a host endpoint in this process
// registers pictures, which travel over the simulated host-data channel into
// the stand-in renderer; QML items of the renderer's engine show them.
namespace vq::odr::renderer {
namespace {

using namespace std::chrono_literals;
using protocol::host_models::asset_checksum;

struct picture {
    std::vector<std::byte> bytes;
    asset_checksum checksum{};
};

picture encoded(QColor colour, const char* format, QSize size = {16, 16})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    picture encoded;
    const auto* begin = reinterpret_cast<const std::byte*>(data.constData());
    encoded.bytes.assign(begin, begin + data.size());
    const auto digest = vq::stm32mp1::sha256(encoded.bytes.data(), encoded.bytes.size());
    std::memcpy(encoded.checksum.data(), digest.data(), digest.size());
    return encoded;
}

// Image.Ready of QML's Image.
constexpr int image_ready = 1;

bool near(QColor shown, QColor expected)
{
    return std::abs(shown.red() - expected.red()) < 16 && std::abs(shown.green() - expected.green()) < 16 &&
           std::abs(shown.blue() - expected.blue()) < 16;
}

class HostPictures : public os::testing::board_test {
protected:
    void SetUp() override
    {
        board_test::SetUp();
        standin::write_board_files();
        std::ofstream(vq::stm32mp1::first_handshake_flag_path()) << '\n';
        start();
    }
    void TearDown() override
    {
        stop();
        std::filesystem::remove_all(storeFolder);
    }

    void start()
    {
        simulated = std::make_unique<standin::simulated_board>();
        application.emplace(chooseStartPath(vq::stm32mp1::check_firmware_versions()), argc, argv);
        agent.emplace(simulated->bus(), simulated->coprocessor().raw());
        ASSERT_TRUE(agent->wait_for_link(10s));
        auto registry = std::make_shared<msgpack_support::symbol_registry>();
        for (const char* name : {"heartbeat", "handshake_reply", "device_setting"}) {
            registry->add(vq::symbol(name));
        }
        link.emplace(*agent, protocol::pmx::host_options{
                                 .agent_version = "agent 7", .registry = registry, .flags = {}, .asset_store = store});
        endpoint().send_handshake();
        ASSERT_TRUE(pump_until([&] { return endpoint().device().has_value(); }));
    }
    void stop()
    {
        if (window) {
            // The pictures go while the window still renders, so that its
            // scene graph releases their textures.
            qDeleteAll(window->contentItem()->childItems());
            window->grabWindow();
            window->close();
            window.release()->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        link.reset();
        application.reset();
        simulated.reset();
    }

    protocol::pmx::host& endpoint() { return link->endpoint(); }
    // Pumps the host while the GUI thread's events run.
    bool pump_until(const std::function<bool()>& done)
    {
        return link->pump_until(done, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
    }

    // A window of the renderer's engine with the two pictures side by side.
    void show(std::uint64_t left, std::uint64_t right)
    {
        QQmlComponent component(&application->displayRenderer().engine());
        component.setData(QStringLiteral(R"(
import QtQuick
Window {
    width: 64; height: 32; visible: true; color: "white"
    property alias leftStatus: leftImage.status
    property alias rightStatus: rightImage.status
    Image { id: leftImage; x: 0; width: 32; height: 32; cache: false; source: "image://vq_asset/%1" }
    Image { id: rightImage; x: 32; width: 32; height: 32; cache: false; source: "image://vq_asset/%2" }
}
)")
                              .arg(left)
                              .arg(right)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/host_pictures_test/Pictures.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        ASSERT_TRUE(testing::process_events_until([&] {
            return window->isExposed() && window->property("leftStatus").toInt() == image_ready &&
                   window->property("rightStatus").toInt() == image_ready;
        }));
    }
    QImage shown() { return window->grabWindow(); }

    vq::testing::log_capture log;
    std::unique_ptr<standin::simulated_board> simulated;
    int argc = 1;
    char name[8] = "vq-tarn";
    char* argv[2] = {name, nullptr};
    std::optional<RendererApplication> application;
    std::optional<protocol::testing::simulated_agent> agent;
    std::optional<protocol::pmx::testing::channel_host> link;
    std::unique_ptr<QQuickWindow> window;
    // The agent's own store of pictures, on the computer.
    std::filesystem::path storeFolder =
        std::filesystem::path(::testing::TempDir()) / ("agent_pictures_" + std::to_string(::getpid()));
    std::shared_ptr<protocol::asset_cache> store = std::make_shared<protocol::asset_cache>(storeFolder);
};

TEST_F(HostPictures, PicturesFromTheAgentShowAndStayAcrossARestart)
{
    const picture red = encoded(QColor(255, 0, 0), "PNG");
    const picture blue = encoded(QColor(0, 0, 255), "JPG");
    auto redHandle = endpoint().assets().register_asset(red.bytes, red.checksum);
    auto blueHandle = endpoint().assets().register_asset(blue.bytes, blue.checksum);
    ASSERT_TRUE(redHandle && blueHandle);
    ASSERT_TRUE(pump_until([&] { return log.contains("assets_add " + std::to_string(blueHandle->id())); }));

    show(redHandle->id(), blueHandle->id());
    EXPECT_TRUE(near(shown().pixelColor(8, 16), QColor(255, 0, 0)));
    EXPECT_TRUE(near(shown().pixelColor(48, 16), QColor(0, 0, 255)));

    redHandle.reset();
    blueHandle.reset();
    stop();
    log.clear();
    start();
    // The handshake listed both: the host finds them on the device.
    EXPECT_EQ(endpoint().assets().idle_assets(), 2u);
    redHandle = endpoint().assets().register_asset(red.bytes, red.checksum);
    blueHandle = endpoint().assets().register_asset(blue.bytes, blue.checksum);
    ASSERT_TRUE(redHandle && blueHandle);
    show(redHandle->id(), blueHandle->id());
    EXPECT_TRUE(near(shown().pixelColor(8, 16), QColor(255, 0, 0)));
    EXPECT_TRUE(near(shown().pixelColor(48, 16), QColor(0, 0, 255)));
    for (const auto& line : log.lines()) {
        EXPECT_FALSE(line.starts_with("info: assets_add")) << line;
    }
}

// The main screen's plug-in banner, once shown.
QQuickItem* shown_banner()
{
    const auto windows = testing::quick_windows();
    if (windows.size() != 1 || !windows[0]->isExposed()) {
        return nullptr;
    }
    for (QQuickItem* image : testing::visible_items(windows[0]->contentItem(), "QQuickImage")) {
        if (image->objectName() == QStringLiteral("pluginBanner")) {
            return image;
        }
    }
    return nullptr;
}

// The agent mirrors a plug-in whose banner is a picture of its own store:
// the parameter page shows it, and after a restart of the renderer on the
// same board the device still has it.
TEST_F(HostPictures, TheHostsPluginBannerShowsOnTheParameterPageAndStaysAcrossARestart)
{
    const QColor teal(0x10, 0x90, 0x80);
    // Twice the banner's full size, so that Qt's pixmap cache of this process
    // lets go of it when the first screen goes: after the restart it comes
    // from the device's store.
    const picture banner = encoded(teal, "PNG", {2560, 424});
    ASSERT_EQ(store->add_asset(banner.bytes), banner.checksum);
    const client_odr_client_name synth{vq::symbol("Synth")};
    const auto showSynth = [&] {
        protocol::host_model_observers::instance_models hosted;
        hosted.parameter_page->data().plugin_data.name = "Reverb";
        hosted.parameter_page->data().plugin_data.background =
            protocol::host_models::file_asset{.checksum = banner.checksum};
        endpoint().add_instance(synth, {.name = "Synth", .version = "1", .type = instance_type::vst3}, hosted);
        endpoint().focus(synth);
        ASSERT_TRUE(agent->send(models::testing::array({2, "client_page_set", models::testing::array({"Synth", "parameter"})})
                                    .encoded()));
        // The page fades in: probed until it shows the banner.
        const auto bannerShown = [&] {
            if (shown_banner() == nullptr) {
                return false;
            }
            const QImage screen = testing::grab(*testing::quick_windows()[0]);
            return near(screen.pixelColor(640, 160), teal) && near(screen.pixelColor(10, 70), teal) &&
                   near(screen.pixelColor(1270, 270), teal);
        };
        EXPECT_TRUE(pump_until(bannerShown));
    };

    showSynth();
    EXPECT_TRUE(log.contains("info: assets_add 0"));

    stop();
    log.clear();
    start();
    showSynth();
    EXPECT_TRUE(log.contains("info: loading asset: ")) << "decoded from the device's store";
    for (const auto& line : log.lines()) {
        EXPECT_FALSE(line.starts_with("info: assets_add")) << line;
    }
}

}  // namespace
}  // namespace vq::odr::renderer
