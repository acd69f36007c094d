// Feeds arbitrary bytes, cut into arbitrary chunks, through the host link's
// receiving side: frame parser, msgpack unpacking, msgpack-rpc classification
// and dispatch to typed handlers, including handshakes that refill the symbol
// registry. Notifications go through the dispatcher; requests are handed to
// the handler of their method with a context that takes replies, so that the
// empty and error responses are packed (some from inside the sending of
// another, on the temporary buffer) and checked to be [1, id, ...]. The same
// messages also reach the device endpoint, which converts the arguments of
// its 42 host methods and handshakes with its own registry; what it sends
// back must be whole notification frames [2, method, [...]]. Bad input must
// be logged and dropped; anything else that escapes, and every sanitizer
// report, is a finding.

#include "base/msgpack_support/message_unpacker.hpp"
#include "base/msgpack_support/msgpack_adaptors.hpp"
#include "base/msgpack_support/symbol_registry.hpp"
#include "base/rpc/dispatcher.hpp"
#include "base/rpc/message.hpp"
#include "base/transport/message_stream_processor.hpp"
#include "protocol/device/device.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/uuid/uuid.hpp>
#include <fuzzer/FuzzedDataProvider.h>
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstring>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

using vq::symbol;
using vq::msgpack_support::symbol_registry;
namespace rpc = vq::msgpack_rpc;

// The context of a request: replies to it are sent.
class request_context final : public rpc::abstract_dispatch_context {};

// A reply leaves as one whole msgpack value [1, id, error, result].
void check_response(const vq::msgpack_support::size_prefixed_buffer& buffer)
{
    const auto payload = buffer.payload();
    const auto value = msgpack::unpack(reinterpret_cast<const char*>(payload.data), payload.size);
    const msgpack::object& response = value.get();
    if (response.type != msgpack::type::ARRAY || response.via.array.size != 4 ||
        response.via.array.ptr[0].type != msgpack::type::POSITIVE_INTEGER || response.via.array.ptr[0].via.u64 != 1) {
        __builtin_trap();
    }
}

// A frame the device endpoint sends: its length word, then [2, method, [...]].
class checking_sender final : public vq::odr::transport::abstract_message_sender {
public:
    bool send_message(const std::byte* data, std::size_t size) override
    {
        std::uint32_t length = 0;
        if (size < 4 || (std::memcpy(&length, data, 4), length != size - 4)) {
            __builtin_trap();
        }
        const auto value = msgpack::unpack(reinterpret_cast<const char*>(data) + 4, length);
        const msgpack::object& notification = value.get();
        if (notification.type != msgpack::type::ARRAY || notification.via.array.size != 3 ||
            notification.via.array.ptr[0].type != msgpack::type::POSITIVE_INTEGER ||
            notification.via.array.ptr[0].via.u64 != 2 || notification.via.array.ptr[2].type != msgpack::type::ARRAY) {
            __builtin_trap();
        }
        return true;
    }
};

// Hands each payload to both receivers.
class both_listeners final : public vq::odr::transport::abstract_message_listener {
public:
    both_listeners(std::shared_ptr<abstract_message_listener> first, std::shared_ptr<abstract_message_listener> second)
        : first_(std::move(first)), second_(std::move(second))
    {
    }
    void on_message(const std::byte* data, std::size_t size) override
    {
        first_->on_message(data, size);
        second_->on_message(data, size);
    }

private:
    std::shared_ptr<abstract_message_listener> first_;
    std::shared_ptr<abstract_message_listener> second_;
};

// Handlers of the shapes the host link's methods take, with requests answered.
class dispatching_listener : public vq::odr::transport::abstract_message_listener {
public:
    explicit dispatching_listener(bool nest_replies) : nest_replies_(nest_replies)
    {
        add("handshake", d_.wrap_function([this](const std::vector<std::string>& names) { handshake(names); }));
        add("goodbye", d_.wrap_function([this] { handshake({}); }));
        add("client_page_set", d_.wrap_function([](int, bool) {}));
        add("pad_color", d_.wrap_function([](symbol, std::string_view, const std::string&) {}));
        add("assets_add", d_.wrap_function([](const boost::uuids::uuid&, std::vector<std::uint8_t>) {}));
        add("settings", d_.wrap_function([](std::map<std::string, double>, vq::milliseconds_from_nanoseconds) {}));
        add("raw", d_.wrap_function([](const msgpack::object& o) {
            if (o.type == msgpack::type::NIL) {
                throw std::runtime_error("handler failed");
            }
        }));
        d_.set_symbol_registry(registry_);
        const auto send = [this](const rpc::abstract_dispatch_context& context,
                                 const vq::msgpack_support::size_prefixed_buffer& buffer) {
            check_response(buffer);
            // A reply packed while this one is being sent takes a buffer of its own.
            if (nest_replies_ && !nested_) {
                nested_ = true;
                d_.send_error(context, rpc::request_id(7), "nested");
                nested_ = false;
            }
        };
        d_.set_reply_sender(send);
        d_.set_error_sender(send);
    }

    void on_message(const std::byte* data, std::size_t size) override
    {
        try {
            const rpc::message m = rpc::classify_message(unpacker_.unpack(data, size));
            if (!m) {
                return;
            }
            if (const auto* n = std::get_if<rpc::notification>(&*m)) {
                d_.handle_notify(n->method, n->params);
            } else if (const auto* n = std::get_if<rpc::id_notification>(&*m)) {
                d_.handle_notify(n->method, n->params);
            } else if (const auto* r = std::get_if<rpc::request>(&*m)) {
                request(r->method, r->id, r->params);
            } else if (const auto* r = std::get_if<rpc::id_request>(&*m)) {
                if (const auto method = registry_->symbol_of(r->method)) {
                    request(method->view(), r->id, r->params);
                }
            }
        } catch (const msgpack::unpack_error&) {
        } catch (const msgpack::type_error&) {
        }
    }

private:
    void add(const char* name, rpc::dispatcher::handler_ptr handler)
    {
        handlers_.emplace(name, handler);
        d_.register_handler(symbol(name), std::move(handler));
    }

    void request(std::string_view method, rpc::request_id id, const msgpack::object& params)
    {
        if (const auto found = handlers_.find(std::string(method)); found != handlers_.end()) {
            found->second->call(context_, id, params);
        }
    }

    void handshake(const std::vector<std::string>& names)
    {
        registry_->clear();
        try {
            for (const auto& name : names) {
                registry_->add(symbol(name));
            }
        } catch (const std::bad_alloc&) {
            // more than 512 names: the first 512 stay registered
        }
        d_.rebuild_method_id_dispatch_table();
    }

    const bool nest_replies_;
    bool nested_ = false;
    std::shared_ptr<symbol_registry> registry_ = std::make_shared<symbol_registry>();
    rpc::dispatcher d_;
    std::map<std::string, rpc::dispatcher::handler_ptr> handlers_;
    request_context context_;
    vq::msgpack_support::message_unpacker unpacker_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static boost::asio::io_context loop;
    FuzzedDataProvider input(data, size);
    {
        vq::odr::transport::message_stream_converter processor(loop);
        auto endpoint = std::make_shared<vq::odr::protocol::pmx::device>();
        endpoint->set_message_sender(std::make_unique<checking_sender>());
        processor.set_listener(
            std::make_shared<both_listeners>(std::make_shared<dispatching_listener>(input.ConsumeBool()), endpoint));
        while (input.remaining_bytes() > 0) {
            const auto chunk_size = input.ConsumeIntegralInRange<std::size_t>(0, 600);
            const std::vector<std::byte> chunk = input.ConsumeBytes<std::byte>(chunk_size);
            processor.process_chunk(chunk.data(), chunk.size());
        }
    }
    // Completes the parser's cancelled timer wait.
    loop.restart();
    loop.poll();
    return 0;
}
