// Feeds arbitrary bytes, cut into arbitrary chunks, through the host link's
// receiving side: frame parser, msgpack unpacking, msgpack-rpc classification
// and dispatch to typed handlers, including handshakes that refill the symbol
// registry. Bad input must be logged and dropped; anything else that escapes,
// and every sanitizer report, is a finding.

#include "base/msgpack_support/msgpack_adaptors.hpp"
#include "base/msgpack_support/symbol_registry.hpp"
#include "base/msgpack_support/unpack_limits.hpp"
#include "base/rpc/dispatcher.hpp"
#include "base/rpc/message.hpp"
#include "base/transport/message_stream_processor.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/uuid/uuid.hpp>
#include <fuzzer/FuzzedDataProvider.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <cstddef>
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

// What the host protocol's device endpoint does with each payload.
class dispatching_listener : public vq::odr::transport::abstract_message_listener {
public:
    dispatching_listener()
    {
        d_.register_handler(symbol("handshake"), d_.wrap_function([this](const std::vector<std::string>& names) {
            handshake(names);
        }));
        d_.register_handler(symbol("goodbye"), d_.wrap_function([this] { handshake({}); }));
        d_.register_handler(symbol("client_page_set"), d_.wrap_function([](int, bool) {}));
        d_.register_handler(symbol("pad_color"), d_.wrap_function([](symbol, std::string_view, const std::string&) {}));
        d_.register_handler(symbol("assets_add"),
                            d_.wrap_function([](const boost::uuids::uuid&, std::vector<std::uint8_t>) {}));
        d_.register_handler(symbol("settings"), d_.wrap_function([](std::map<std::string, double>,
                                                                     vq::milliseconds_from_nanoseconds) {}));
        d_.register_handler(symbol("raw"), d_.wrap_function([](const msgpack::object& o) {
            if (o.type == msgpack::type::NIL) {
                throw std::runtime_error("handler failed");
            }
        }));
        d_.set_symbol_registry(registry_);
    }

    void on_message(const std::byte* data, std::size_t size) override
    {
        try {
            const auto handle = msgpack::unpack(reinterpret_cast<const char*>(data), size, nullptr, nullptr,
                                                vq::msgpack_support::unpack_limit_for(size));
            const rpc::message m = rpc::classify_message(handle.get());
            if (!m) {
                return;
            }
            if (const auto* n = std::get_if<rpc::notification>(&*m)) {
                d_.handle_notify(n->method, n->params);
            } else if (const auto* n = std::get_if<rpc::id_notification>(&*m)) {
                d_.handle_notify(n->method, n->params);
            }
        } catch (const msgpack::unpack_error&) {
        } catch (const msgpack::type_error&) {
        }
    }

private:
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

    std::shared_ptr<symbol_registry> registry_ = std::make_shared<symbol_registry>();
    rpc::dispatcher d_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Log lines are formatted (the printer runs) but go nowhere.
    auto logger = std::make_shared<spdlog::logger>("fuzz", std::make_shared<spdlog::sinks::null_sink_mt>());
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static boost::asio::io_context loop;
    FuzzedDataProvider input(data, size);
    {
        vq::odr::transport::message_stream_converter processor(loop);
        processor.set_listener(std::make_shared<dispatching_listener>());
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
