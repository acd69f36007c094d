/*
 * Checks how the models read and write their user data record, a 33-byte feature report whose
 * settings start at byte 5. Connecting reads the record, so a case that needs one stores it before
 * connect() or calls readUserData() afterwards. Writes are compared with a cached record, and an
 * unchanged one is not sent again. Results show in featureWrites(), in the model's getters and in
 * the captured log text, for which a case allows the model's category.
 */
#include "kestrel2/models/model103.hpp"
#include "kestrel2/models/model157.hpp"
#include "kestrel2/models/model21.hpp"
#include "kestrel2/models/model289.hpp"
#include "kestrel2/models/model80.hpp"
#include "kestrel2/models/user_data_record.hpp"
#include "model_device_fixture.hpp"

#include <atomic>
#include <thread>

namespace VQ::Kestrel2::Testing {
namespace {

using namespace std::chrono_literals;

class UserDataTest : public ModelDeviceTest {};

TEST_F(UserDataTest, FirstWriteAfterResetSendsTheWholeRecordThenNothingUntilAChange)
{
    plug(0x1650);
    auto device = connect<Model103::Device>();
    TraceCapture trace(Logging::info);
    // The allowed categories outlive the case, so the entry is removed again at its end.
    Logging::allowedCategories.insert("Model103");

    device->writeUserData();
    ASSERT_EQ(featureWrites().size(), 1u);
    // The fields 100, 100, 75, 3 and 1 are the model's defaults, as no record was stored; they
    // land in bytes 5-9.
    const Bytes expected = userDataRecord(Model103::Device::kFamilyId, 2, {100, 100, 75, 3, 1});
    Bytes sent = featureWrites()[0];
    EXPECT_EQ(sent.size(), 33u);
    // Bytes 10-32 were never read: they keep the invalid cache's 0xFF.
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 10), Bytes(expected.begin(), expected.begin() + 10));

    device->writeUserData();
    EXPECT_EQ(featureWrites().size(), 1u);
    EXPECT_TRUE(trace.contains("Model103: User data not written because there weren't any changes\n")) << trace.text();

    // FUsr with 0 writes nothing. With 1 it sends the changed record, where LED1 is byte 6.
    device->setParameter(fourCC("FUsr"), 0u);
    EXPECT_EQ(featureWrites().size(), 1u);
    device->setParameter(fourCC("LED1"), 40u);
    device->setParameter(fourCC("FUsr"), 1u);
    ASSERT_EQ(featureWrites().size(), 2u);
    EXPECT_EQ(featureWrites()[1][6], 40);
    Logging::allowedCategories.erase("Model103");
}

TEST_F(UserDataTest, AFailedWriteKeepsTheCacheSoTheNextWriteTriesAgain)
{
    plug(0x1510);
    auto device = connect<Model80::Device>();
    TraceCapture trace(Logging::info);
    Logging::allowedCategories.insert("Model80");
    // Makes the SET_REPORT control request (0x21, request 9) fail, which is how the record is
    // written.
    usb->stallRequests(0x21, 9);
    device->writeUserData();
    device->writeUserData();
    const auto text = trace.text();
    // Different first and last positions prove that the error was logged at least twice, so the
    // second call tried the device again.
    EXPECT_NE(text.find("Model80: Error writing to device\n"), text.rfind("Model80: Error writing to device\n")) << text;
    EXPECT_FALSE(trace.contains("weren't any changes")) << text;
    Logging::allowedCategories.erase("Model80");
}

TEST_F(UserDataTest, ARecordIsDecodedOnConnect)
{
    plug(0x1510);
    storeUserData(userDataRecord(Model80::Device::kFamilyId, 1, {6, 33}));
    auto device = connect<Model80::Device>();
    // Brightness is stored in tens, 6 for 60, while the sensitivity is stored as the percentage
    // itself.
    EXPECT_EQ(device->ledBrightness(), 60);
    EXPECT_EQ(device->padSensitivity(), 33);

    device->setParameter(fourCC("LED1"), 77u);
    device->writeUserData();
    ASSERT_EQ(featureWrites().size(), 1u);
    // 82 / 10 is cut to 8, so 77 is rounded to the nearest ten.
    EXPECT_EQ(featureWrites()[0][5], 8);  // (77 + 5) / 10
}

TEST_F(UserDataTest, AnErasedRecordLeavesTheFieldsUnchanged)
{
    plug(0x1650);
    storeUserData(Bytes(33, 0xFF));
    // Set up before connecting, because the message about the id comes from the read done there.
    TraceCapture trace(Logging::info);
    Logging::allowedCategories.insert("Model103");
    auto device = connect<Model103::Device>();
    EXPECT_EQ(device->padSensitivity(), 75);
    EXPECT_EQ(device->ledBrightness(), 100);
    EXPECT_EQ(device->pedalConfiguration(), 3);
    EXPECT_TRUE(device->headphoneMode());
    EXPECT_TRUE(trace.contains("Model103: Invalid user data ID\n")) << trace.text();
    Logging::allowedCategories.erase("Model103");
}

TEST_F(UserDataTest, AnErasedRecordIsNotTracedByTheKeyboards)
{
    plug(Model157::Device::kProductId49);
    storeUserData(Bytes(33, 0xFF));
    TraceCapture trace(Logging::info);
    Logging::allowedCategories.insert("Model157");
    auto device = connect<Model157::Device>();
    // The defaults remain, so the erased record is dropped here too, just without a message.
    EXPECT_EQ(device->pedalConfiguration(true), 3);
    EXPECT_EQ(device->pedalConfiguration(false), 1);
    EXPECT_FALSE(trace.contains("Invalid user data ID")) << trace.text();
    Logging::allowedCategories.erase("Model157");
}

TEST_F(UserDataTest, HeadphoneModeIsReadFromVersionTwoRecordsOnly)
{
    plug(0x1650);
    // The last field is 0, but in a version 1 record it is ignored and the default of true
    // remains. The same fields under version 2 take effect.
    storeUserData(userDataRecord(Model103::Device::kFamilyId, 1, {100, 100, 75, 3, 0}));
    auto device = connect<Model103::Device>();
    EXPECT_TRUE(device->headphoneMode());

    storeUserData(userDataRecord(Model103::Device::kFamilyId, 2, {100, 100, 75, 3, 0}));
    device->readUserData();
    EXPECT_FALSE(device->headphoneMode());
}

TEST_F(UserDataTest, RecordsReadWhileAWriteHoldsTheDeviceLockWait)
{
    plug(0x1510);
    auto device = connect<Model80::Device>();
    UserDataRecord record({"Test", 0x1510, 1, UserDataRecord::ReadFailureTrace::None, false, true});

    // Holding the record's mutex plays the part of another access in progress.
    std::unique_lock held(record.mutex());
    std::atomic<bool> done = false;
    std::thread writer([&] {
        record.write(*device, nullptr);
        done = true;
    });
    // write() has to block on the mutex meanwhile. A thread that starts late also leaves done
    // false, so slow scheduling can't fail the check.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(done);
    // Released before join(), which would otherwise wait forever for the blocked writer.
    held.unlock();
    writer.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(featureWrites().size(), 1u);
}

}  // namespace
}  // namespace VQ::Kestrel2::Testing
