/*
 * Feeds framed byte streams into a message_stream_converter and checks what reaches the listener
 * set on it. Chunks enter through the abstract_chunk_processor base, and payloads come out in
 * recording_listener's list as text. The tests cover order across a cut, replacing a listener, and
 * running with none.
 */
#include "base/transport/message_stream_processor.hpp"
#include "base/testing/log_capture.hpp"
#include "base/transport/tests/parser_test_support.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vq::odr::transport;
using namespace vq::odr::transport::testing;
using strings = std::vector<std::string>;

class recording_listener : public abstract_message_listener {
public:
    void on_message(const std::byte* data, std::size_t size) override
    {
        messages.push_back(text_of(data, size));
    }
    strings messages;
};

class MessageStreamProcessor : public ::testing::Test {
protected:
    void feed(const std::string& chunk)
    {
        // Going through the base reference also checks at compile time that the converter is
        // usable as an abstract_chunk_processor.
        abstract_chunk_processor& as_chunk_processor = processor;
        as_chunk_processor.process_chunk(bytes_of(chunk), chunk.size());
    }

    // Declared before processor, which is built on it: members are destroyed in reverse order, so
    // the loop outlives its user.
    boost::asio::io_context loop;
    message_stream_converter processor{loop};
};

TEST_F(MessageStreamProcessor, HandsEveryPayloadToTheListenerInOrder)
{
    auto listener = std::make_shared<recording_listener>();
    processor.set_listener(listener);
    const std::string stream = frame("one") + frame("") + frame("three");

    // The frames take 7, 4 and 9 bytes, so the cut at 9 falls two bytes into the length word of
    // the empty frame.
    feed(stream.substr(0, 9));
    feed(stream.substr(9));

    EXPECT_EQ(listener->messages, (strings{"one", "", "three"}));
    static_assert(alignof(message_stream_processor) == 64);
}

TEST_F(MessageStreamProcessor, ANewListenerReplacesAndReleasesTheOldOne)
{
    auto first = std::make_shared<recording_listener>();
    auto second = std::make_shared<recording_listener>();
    processor.set_listener(first);
    processor.set_listener(second);
    // Only the local pointer is left, so the processor gave up its share when the second listener
    // was set.
    EXPECT_EQ(first.use_count(), 1);

    feed(frame("m"));
    EXPECT_TRUE(first->messages.empty());
    EXPECT_EQ(second->messages, strings{"m"});
}

TEST_F(MessageStreamProcessor, WithoutAListenerMessagesAreDroppedAndLogged)
{
    vq::testing::log_capture log;
    feed(frame("lost"));
    EXPECT_EQ(log.lines(), strings{"warning: message_stream_processor: no listener, message of 4 bytes dropped"});
}

}  // namespace
