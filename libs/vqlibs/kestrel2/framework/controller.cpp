/*
 * Packs controller operations into records of 32-bit words, sends them over a shared connection
 * and hands incoming notifications to a ControllerCallback. Requests and answers share one buffer:
 * a getter sends its record and then reads the answer out of the same object. In these records
 * word 0 counts the bytes after the first three words, words 1 and 2 give the byte offset and size
 * of the answer, and word 3 is the kind. connect() stores the callback and registers
 * handleMessage() and onConnectionDropped() with the connection, and senders work on their own
 * copy of the connection reference.
 */
#include "kestrel2/framework/controller.hpp"

#include "kestrel2/framework/controller_callback.hpp"
#include "kestrel2/logging.hpp"
#include "kestrel2/midi/sysex_message.hpp"
#include "kestrel2/timestamp.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace VQ::Kestrel2 {

std::string const Controller::controllerIDDontCare = "Don't care";

namespace {

// A text answer is 516 bytes at offset 24, and 24 + 516 = 540. The characters start four bytes
// into it, at 28, which leaves 512 for them.
constexpr std::uint32_t kTextReplyBytes = 540;
constexpr std::uint32_t kTextOffset = 28;
constexpr std::uint32_t kTextCapacity = 512;

std::uint32_t high(std::uint64_t value)
{
    return std::uint32_t(value >> 32);
}

std::uint32_t low(std::uint64_t value)
{
    return std::uint32_t(value);
}

// The time from a stamp the service sent (words 4 and 5) to `now`: any stamp
// from the peer gives a (wrapped) duration, never an overflow.
Timestamp sinceStamp(Message const& message, Timestamp now)
{
    // The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // Words 1 and 5 give 0x100000005.
    const std::uint64_t sent = std::uint64_t(message.word(4)) << 32 | message.word(5);
    return Timestamp(std::int64_t(std::uint64_t(now.value) - sent));
}

}  // namespace

OwnedMessage makeSysExMessage(Timestamp const& time, std::uint32_t value1, std::uint32_t value2,
                              SysExMessage const& sysex)
{
    const std::uint32_t n = std::uint32_t(sysex.data().size());
    // Data is rounded up to whole words. With n = 5, w is 2 and the record has 13 words or 52
    // bytes, so word 0 becomes 40 and word 8 becomes 4: the start, the length and two data words.
    const std::uint32_t w = (n + 3) / 4;
    auto message = std::make_unique<Message>((w + 11) * 4);
    const auto stamp = std::uint64_t(time.value);
    message->setWord(0, (w + 11) * 4 - 12);
    message->setWord(1, 16);
    message->setWord(2, 0);
    message->setWord(3, Message::kMIDI);
    message->setWord(4, high(stamp));
    message->setWord(5, low(stamp));
    message->setWord(6, value1);
    message->setWord(7, value2);
    message->setWord(8, w + 2);
    message->setWord(10, n);
    // The start (F0 and the id) goes into word 9, the data from byte 44 on:
    // serialise the whole message and move the data behind the length word.
    std::vector<std::uint8_t> serialised(sysex.serializedSize());
    int position = 0;
    sysex.serialize(serialised.data(), std::uint32_t(serialised.size()), position);
    // An id with any of its low 16 bits set takes three bytes after F0, which makes a start of 4;
    // otherwise it takes one, which makes 2. Either fits into word 9 (bytes 36 to 39) without
    // touching the length in word 10.
    const std::size_t start = (sysex.manufacturerId() & 0xFFFF) != 0 ? 4 : 2;
    std::uint8_t* bytes = message->bytes();
    std::copy_n(serialised.begin(), std::min(start, serialised.size()), bytes + 36);
    // Copying stops after n bytes, so whatever is serialised behind the data stays out of the
    // record.
    if (serialised.size() > start)
        std::copy_n(serialised.begin() + std::ptrdiff_t(start), std::min<std::size_t>(n, serialised.size() - start),
                    bytes + 44);
    return message;
}

// The copy keeps the connection alive for the caller even if disconnect() or a drop clears
// connection_ in the meantime.
std::shared_ptr<IPCConnection> Controller::connectionRef()
{
    std::lock_guard lock(connectionMutex_);
    return connection_;
}

bool Controller::isConnected()
{
    auto connection = connectionRef();
    return connection && connection->isConnected();
}

// Tests and sends through one copy of the reference, so both act on the same object. The message
// is not const because getters find their answer in it afterwards.
bool Controller::sendMessage(Message& message)
{
    auto connection = connectionRef();
    if (!connection || !connection->isConnected())
        return false;
    return connection->send(message);
}

// On failure the caller's value is left as it was; the other getters built on sendMessage() keep
// to this too.
bool Controller::askWord(std::uint32_t tag, std::uint32_t& value)
{
    auto message = Message::make({4, 16, 4, tag}, 28);
    if (!sendMessage(*message))
        return false;
    value = message->word(4);
    return true;
}

bool Controller::askText(std::uint32_t tag, std::string& text)
{
    auto message = Message::make({4, 24, 516, tag}, kTextReplyBytes);
    if (!sendMessage(*message))
        return false;
    auto const* begin = reinterpret_cast<char const*>(message->bytes() + kTextOffset);
    // The bound matters when the answer fills all 512 bytes and has no terminating zero: the scan
    // then ends with the buffer.
    text.assign(begin, strnlen(begin, kTextCapacity));
    return true;
}

bool Controller::getParameter(std::uint32_t code, std::uint32_t& value)
{
    auto message = Message::make({8, 20, 4, Message::kGetParameterUInt, code}, 28);
    if (!sendMessage(*message))
        return false;
    // The code occupies word 4, so the answer sits one word later than in askWord(), at byte 20.
    value = message->word(5);
    return true;
}

bool Controller::setParameter(std::uint32_t code, std::uint32_t value)
{
    auto message = Message::make({12, 16, 0, Message::kSetParameterUInt, code, value});
    return sendMessage(*message);
}

bool Controller::getParameter(std::uint32_t code, float& value)
{
    auto message = Message::make({8, 20, 4, Message::kGetParameterFloat, code}, 28);
    if (!sendMessage(*message))
        return false;
    value = message->floatWord(5);
    return true;
}

bool Controller::setParameter(std::uint32_t code, float value)
{
    // The zero only reserves word 5, so that the length of 12 is right; setFloatWord() then puts
    // the value there.
    auto message = Message::make({12, 16, 0, Message::kSetParameterFloat, code, 0});
    message->setFloatWord(5, value);
    return sendMessage(*message);
}

void Controller::setMode(std::uint32_t mode)
{
    auto message = Message::make({12, 16, 0, Message::kSetMode, 0, mode});
    sendMessage(*message);
}

void Controller::saveUserData()
{
    auto message = Message::make({8, 16, 0, Message::kSaveUserData, 0});
    sendMessage(*message);
}

void Controller::sendMIDIWord(std::uint32_t const& word, std::uint64_t values)
{
    const auto stamp = std::uint64_t(Timestamp::now().value);
    // The stamp goes high half first but `values` goes low half first; keep the two orders apart.
    // Word 0 is 28 for the seven words from the kind on, and the 1 is the number of MIDI words.
    auto message = Message::make({28, 16, 0, Message::kMIDI, high(stamp), low(stamp), low(values), high(values), 1, word});
    sendMessage(*message);
}

void Controller::sendMIDIWords(std::vector<std::uint32_t> const& words, std::uint32_t value1, std::uint32_t value2)
{
    if (words.empty())
        return;
    const auto stamp = std::uint64_t(Timestamp::now().value);
    const auto n = std::uint32_t(words.size());
    // Six fixed words follow the first three, hence the 24. Three MIDI words give 4 * 3 + 24 = 36.
    std::vector<std::uint32_t> record{4 * n + 24, 16, 0, Message::kMIDI, high(stamp), low(stamp), value1, value2, n};
    record.insert(record.end(), words.begin(), words.end());
    sendMessage(*Message::make(record));
}

void Controller::sendSysEx(SysExMessage const& message, std::uint32_t value1, std::uint32_t value2)
{
    auto record = makeSysExMessage(Timestamp::now(), value1, value2, message);
    sendMessage(*record);
}

void Controller::updateMIDI(std::uint32_t value)
{
    sendMessage(*Message::make({8, 16, 0, Message::kUpdateMIDI, value}));
}

// False can mean that the output is off or that the request failed. The cached secondOutput_ is
// not updated here.
bool Controller::getSecondOutput()
{
    std::uint32_t answer = 0;
    return askWord(Message::kGetSecondOutput, answer) && answer == Message::kTrue;
}

void Controller::setSecondOutput(bool on)
{
    auto message = Message::make({8, 16, 0, Message::kSetSecondOutput, on ? Message::kTrue : 0});
    // The cached flag changes only once the message has gone out, so after a failed send
    // secondOutput() still gives the previous setting.
    if (sendMessage(*message))
        secondOutput_ = on;
}

bool Controller::getServiceValue(std::uint32_t& value)
{
    auto message = Message::make({4, 16, 8, Message::kGetServiceValue, 0, 2}, 28);
    if (!sendMessage(*message))
        return false;
    value = message->word(4);
    return true;
}

bool Controller::getFactoryValue(std::int32_t& value)
{
    std::uint32_t answer = 0;
    if (!askWord(Message::kGetFactoryValue, answer))
        return false;
    // The bits are reinterpreted as signed: 0xFFFFFFFF comes out as -1.
    value = std::int32_t(answer);
    return true;
}

bool Controller::getFirmwareVersion(std::uint32_t& version)
{
    return askWord(Message::kGetFirmwareVersion, version);
}

bool Controller::getDeviceText(std::string& text)
{
    return askText(Message::kGetDeviceText, text);
}

bool Controller::getSerialNumber(std::string& serial)
{
    return askText(Message::kGetSerialNumber, serial);
}

void Controller::requestControlValues()
{
    sendMessage(*Message::make({8, 16, 0, Message::kRequestControlValues, 0xFFFFFFFF}));
}

bool Controller::connect(std::string const& clientName, std::uint32_t clientValue, std::uint32_t clientKind,
                         ControllerCallback* callback, std::shared_ptr<IPCConnection> connection)
{
    if (isConnected())
        return false;
    callback_ = callback;

    Message connectMessage(32 + 2048);
    const auto copied = std::uint32_t(std::min<std::size_t>(clientName.size(), kMaxClientName));
    // One byte more than the name is counted while there is room: 5 characters give 6 and a word 0
    // of 26. A name of 1024 or more is cut to 1024 and gets no extra byte.
    const auto nameLength = std::min<std::uint32_t>(copied + 1, kMaxClientName);
    connectMessage.setWord(0, nameLength + 20);
    connectMessage.setWord(1, 24);
    connectMessage.setWord(2, 1032);
    connectMessage.setWord(3, Message::kConnect);
    connectMessage.setWord(4, controllerId_);
    connectMessage.setWord(5, clientValue);
    connectMessage.setWord(6, clientKind);
    connectMessage.setWord(7, nameLength);
    std::memcpy(connectMessage.bytes() + 32, clientName.data(), copied);

    if (!connection)
        return false;
    {
        // The reference is stored before open(), so a handler that runs during the opening can
        // already find it through sendMessage().
        std::lock_guard lock(connectionMutex_);
        connection_ = connection;
    }
    // Both handlers capture the bare `this`, so the controller has to outlive any call the
    // connection may still make.
    return connection->open(
        connectMessage, [this](std::uint64_t id, Message& message) { return handleMessage(id, message); },
        [this](std::uint64_t id) { onConnectionDropped(id); }, clientKind == kClientKindMIDI);
}

void Controller::disconnect()
{
    if (callback_)
        callback_->onDeviceState(false);
    deviceState_ = -1;
    deviceStateExtra_ = 0;
    active_ = false;
    // This must come before the swap below, because sendMessage() needs connection_ to reach the
    // service.
    sendMessage(*Message::make({4, 16, 0, Message::kDisconnect}));
    // Declared before the lock on purpose of order: locals are destroyed in reverse, so the mutex
    // is released first and a last reference is dropped outside it.
    std::shared_ptr<IPCConnection> old;
    std::lock_guard lock(connectionMutex_);
    old.swap(connection_);
}

void Controller::onConnectionDropped(std::uint64_t /*connectionId*/)
{
    KESTREL2_TRACE(Logging::error, "%s: Connection dropped\n", "Controller");
    deviceState_ = -1;
    deviceStateExtra_ = 0;
    active_ = false;
    std::shared_ptr<IPCConnection> old;
    std::lock_guard lock(connectionMutex_);
    old.swap(connection_);
}

// The two queries are answered in place: the value goes into word 5, and words 1 and 2 then
// announce 4 bytes at offset 20. The two setters return early and leave those words alone. The
// default branch is the threshold setter, the one kind left among those handleMessage() passes on.
void Controller::handleTraceSetting(std::uint32_t kind, Message& message)
{
    switch (kind) {
    case Message::kNotifyGetTraceMode:
        message.setWord(5, traceMode_);
        break;
    case Message::kNotifyGetTimingThreshold:
        message.setWord(5, std::uint32_t(timingThreshold_));
        break;
    case Message::kNotifySetTraceMode:
        traceMode_ = message.word(5);
        return;
    default:
        timingThreshold_ = double(message.word(5));
        return;
    }
    message.setWord(1, 20);
    message.setWord(2, 4);
}

bool Controller::handleMessage(std::uint64_t /*connectionId*/, Message& message)
{
    // Runs before the kind is read, and the single callback_ test here covers the calls in the
    // switch.
    if (message.size() < 4 || message.length() < Message::kHeaderBytes || !callback_)
        return false;
    // Decided once per message, so t0 is valid whenever the timing block at the end runs. `batch`
    // limits that block to the control events.
    const bool timing = traceMode_ == kTraceModeIPC || traceMode_ == kTraceModeAll;
    const Timestamp t0 = timing ? Timestamp::now() : Timestamp();
    bool batch = false;
    const std::uint32_t kind = message.kind();
    switch (kind) {
    case Message::kNotifyButtons:
        callback_->onButtons(message);
        batch = true;
        break;
    case Message::kNotifyPotis:
        callback_->onPotis(message);
        batch = true;
        break;
    case Message::kNotifyEncoders:
        callback_->onEncoders(message);
        batch = true;
        break;
    case Message::kNotifyWheels:
        callback_->onWheels(message);
        batch = true;
        break;
    case Message::kNotifyJogwheels:
        callback_->onJogwheels(message);
        batch = true;
        break;
    case Message::kNotifyPads:
        callback_->onPads(message);
        batch = true;
        break;
    case Message::kNotifyTouchstrips:
        callback_->onTouchstrips(message);
        batch = true;
        break;
    case Message::kNotifyMIDI:
        callback_->onMIDI(message);
        break;
    case Message::kNotifyReport:
        callback_->onReport(std::uint8_t(message.word(7)), message);
        break;
    // The service's 'f' form carries the unsigned value and its 'u' form the
    // float: the two are crossed on purpose and must stay so.
    case Message::kNotifyParameterF:
        callback_->onParameterChanged(message.word(4), message.word(5));
        break;
    case Message::kNotifyParameterU:
        callback_->onParameterChanged(message.word(4), message.floatWord(5));
        break;
    case Message::kNotifyDeviceState:
        // Stored before the callback runs, so deviceState() already agrees with the argument. The
        // -1 set on disconnect means that no state is known.
        deviceState_ = message.word(4) == Message::kTrue ? 1 : 0;
        callback_->onDeviceState(deviceState_ == 1);
        break;
    case Message::kNotifyActive:
        active_ = message.word(4) == Message::kTrue;
        callback_->onActive(active_);
        break;
    case Message::kNotifyPing: {
        // Words 4 and 5 go back unchanged; the ping reply branch below reads its stamp from the
        // same two words.
        auto reply = Message::make({12, 16, 0, Message::kPingReply, message.word(4), message.word(5)});
        sendMessage(*reply);
        break;
    }
    case Message::kNotifyPingReply: {
        const Timestamp took = sinceStamp(message, Timestamp::now());
        KESTREL2_TRACE_CATEGORY(Logging::info, "Debug", "%s: Ping took %s\n", "Debug",
                                took.asString(Timestamp::eFormatAutomatic, 2).c_str());
        break;
    }
    case Message::kNotifyGetTraceMode:
    case Message::kNotifyGetTimingThreshold:
    case Message::kNotifySetTraceMode:
    case Message::kNotifySetTimingThreshold:
        handleTraceSetting(kind, message);
        break;
    default:
        return false;
    }
    if (batch && timing) {
        const Timestamp now = Timestamp::now();
        // Reads the stamp after the callback has run, so callbacks must leave words 4 and 5 of the
        // message intact. Stamp 100, t0 130 and now 150 would give 30 for transport, 20 for
        // processing and 50 in total. A total equal to the threshold is traced too.
        const Timestamp total = sinceStamp(message, now);
        if (timingThreshold_ <= total.asMilliSeconds())
            KESTREL2_TRACE_CATEGORY(Logging::info, "Debug", "%s: Event Trans.: %s, Proc.: %s, Total: %s\n", "Debug",
                                    sinceStamp(message, t0).asString(Timestamp::eFormatAutomatic, 2).c_str(),
                                    (now - t0).asString(Timestamp::eFormatAutomatic, 2).c_str(),
                                    total.asString(Timestamp::eFormatAutomatic, 2).c_str());
    }
    return true;
}

OwnedMessage Controller::makeDisplayMessage(std::uint32_t target, GP::Rect const& rect, std::uint32_t payloadCapacity)
{
    auto message = std::make_unique<Message>(payloadCapacity + 32);
    message->setWord(7, payloadCapacity);
    message->setWord(0, payloadCapacity + 20);
    message->setWord(4, target);
    // Left goes into the upper half and top into the lower: 16 and 8 give 0x00100008. The mask
    // keeps the sign bits of a negative top out of the left half. Word 6 packs the size likewise,
    // 480 x 272 as 0x01E00110.
    message->setWord(5, std::uint32_t(rect.left) << 16 | (std::uint32_t(rect.top) & 0xFFFF));
    message->setWord(6, std::uint32_t(rect.width()) << 16 | (std::uint32_t(rect.height()) & 0xFFFF));
    message->setWord(3, Message::kDisplayData);
    message->setWord(2, 4);
    message->setWord(1, 16);
    return message;
}

bool Controller::sendDisplayData(void const* data, std::uint32_t length)
{
    auto message = makeDisplayMessage(kDisplayTargetAll, GP::Rect{}, length);
    // With no bytes to send, `data` may be null, and memcpy does not allow a null pointer even for
    // a length of 0.
    if (length)
        std::memcpy(payload(*message), data, length);
    return sendMessage(*message);
}

}  // namespace VQ::Kestrel2
