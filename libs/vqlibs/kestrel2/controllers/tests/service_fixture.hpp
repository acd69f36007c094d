#pragma once

#include "kestrel2/framework/controller_callback.hpp"
#include "stand_in_service.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace VQ::Kestrel2::Testing {

class QuietCallback : public ControllerCallback {
public:
    void onDeviceState(bool) override {}
    void onActive(bool) override {}
};

// A member controller connected to the stand-in service, which answers
// display data with 'true'. Requests are counted from after the connect.
template <class Member>
class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the connect, so display data sent while connecting is answered too.
        service.answer(Message::kDisplayData, [](Message& m) { m.setWord(4, Message::kTrue); });
        ASSERT_TRUE(controller.connect("test", 1, 0, &callback, service.connection));
        connectRequests = service.requests().size();
    }
    void TearDown() override { controller.disconnect(); }

    void setActive(bool on)
    {
        auto message = Message::make({8, 16, 0, 0x03434E00, on ? Message::kTrue : 0});
        ASSERT_TRUE(service.connection->notify(*message));
        // Waits for the connection to go idle, so the caller can check the effects right away.
        service.connection->waitIdle();
    }
    std::vector<std::vector<std::uint32_t>> sent()
    {
        auto all = service.requests();
        return {all.begin() + std::ptrdiff_t(connectRequests), all.end()};
    }

    // Declared before the controller and therefore destroyed after it, as is the callback whose
    // address the controller receives.
    StandInService service;
    QuietCallback callback;
    Member controller;
    std::size_t connectRequests = 0;
};

}  // namespace VQ::Kestrel2::Testing
