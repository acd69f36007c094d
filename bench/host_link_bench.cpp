// The receiving side of the host link: cutting the byte stream into frames
// (beside msgpack-c's own streaming unpacker on the same msgpack values and
// the same chunks) and dispatching msgpack-rpc notifications by method id and
// by method name. Chunks of 496 bytes are what the rpmsg channel delivers;
// 32 KiB chunks stand for the shared data buffers. The "allocations" counter
// is per frame or per dispatch after a warm-up pass (goal 0).

#include "allocation_counter.hpp"
#include "base/msgpack_support/symbol_registry.hpp"
#include "base/rpc/dispatcher.hpp"
#include "base/transport/stream_parser.hpp"

#include <benchmark/benchmark.h>
#include <msgpack.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr std::size_t stream_target_size = 4 << 20;

// One msgpack value of exactly `size` bytes: a BIN holding the rest.
std::string msgpack_payload(std::size_t size)
{
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    const std::size_t header = size - 2 < 256 ? 2 : size - 3 < 65536 ? 3 : 5;
    const std::string body(size - header, '\x5a');
    packer.pack_bin(static_cast<std::uint32_t>(body.size()));
    packer.pack_bin_body(body.data(), static_cast<std::uint32_t>(body.size()));
    return {buffer.data(), buffer.size()};
}

struct test_stream {
    std::string bytes;
    std::size_t frames = 0;
};

// Enough copies of the payload to fill a few MiB (at least one), each with
// its length word when `framed`.
test_stream make_stream(std::size_t payload_size, bool framed)
{
    const std::string payload = msgpack_payload(payload_size);
    test_stream stream;
    stream.frames = std::max<std::size_t>(1, stream_target_size / payload_size);
    for (std::size_t i = 0; i < stream.frames; ++i) {
        if (framed) {
            const auto length = static_cast<std::uint32_t>(payload.size());
            for (int shift = 0; shift < 32; shift += 8) {
                stream.bytes.push_back(static_cast<char>((length >> shift) & 0xff));
            }
        }
        stream.bytes += payload;
    }
    return stream;
}

std::vector<std::span<const std::byte>> chunks_of(const std::string& bytes, std::size_t chunk_size)
{
    std::vector<std::span<const std::byte>> chunks;
    const auto* data = reinterpret_cast<const std::byte*>(bytes.data());
    for (std::size_t offset = 0; offset < bytes.size(); offset += chunk_size) {
        chunks.emplace_back(data + offset, std::min(chunk_size, bytes.size() - offset));
    }
    return chunks;
}

class counting_parser : public vq::odr::transport::stream_parser {
public:
    std::size_t messages = 0;

protected:
    void on_message(const std::byte* data, std::size_t size) override
    {
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(size);
        ++messages;
    }
};

void report(benchmark::State& state, const test_stream& stream, std::uint64_t allocations_before)
{
    const auto iterations = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.bytes.size()));
    state.counters["frames"] = benchmark::Counter(iterations * static_cast<double>(stream.frames),
                                                  benchmark::Counter::kIsRate);
    if (allocations_before != UINT64_MAX) {
        state.counters["allocations"] = benchmark::Counter(
            static_cast<double>(vq::bench::allocation_count() - allocations_before) /
            (iterations * static_cast<double>(stream.frames)));
    }
}

void stream_parser_frames(benchmark::State& state)
{
    const test_stream stream = make_stream(static_cast<std::size_t>(state.range(0)), true);
    const auto chunks = chunks_of(stream.bytes, static_cast<std::size_t>(state.range(1)));
    counting_parser parser;
    const auto feed = [&] {
        for (const auto chunk : chunks) {
            parser.parse(chunk.data(), chunk.size());
        }
    };
    feed();  // warm-up
    const std::uint64_t allocations_before = vq::bench::allocation_count();
    for (auto _ : state) {
        feed();
    }
    report(state, stream, allocations_before);
    if (parser.messages != stream.frames * (state.iterations() + 1)) {
        state.SkipWithError("frames lost");
    }
}

void msgpack_unpacker_values(benchmark::State& state)
{
    const test_stream stream = make_stream(static_cast<std::size_t>(state.range(0)), false);
    const auto chunks = chunks_of(stream.bytes, static_cast<std::size_t>(state.range(1)));
    msgpack::unpacker unpacker;
    msgpack::object_handle handle;
    std::size_t values = 0;
    const auto feed = [&] {
        for (const auto chunk : chunks) {
            unpacker.reserve_buffer(chunk.size());
            std::memcpy(unpacker.buffer(), chunk.data(), chunk.size());
            unpacker.buffer_consumed(chunk.size());
            while (unpacker.next(handle)) {
                benchmark::DoNotOptimize(handle.get().via.bin.ptr);
                ++values;
            }
        }
    };
    feed();
    for (auto _ : state) {
        feed();
    }
    report(state, stream, UINT64_MAX);
    if (values != stream.frames * (state.iterations() + 1)) {
        state.SkipWithError("values lost");
    }
}

void frame_sizes_and_chunks(benchmark::internal::Benchmark* b)
{
    for (const std::int64_t frame : {16, 1024, 64 << 10, 2 << 20}) {
        for (const std::int64_t chunk : {496, 32 << 10}) {
            b->Args({frame, chunk});
        }
    }
    b->ArgNames({"frame", "chunk"});
}

BENCHMARK(stream_parser_frames)->Apply(frame_sizes_and_chunks);
BENCHMARK(msgpack_unpacker_values)->Apply(frame_sizes_and_chunks);

// A dispatcher with the host protocol's number of methods (42), all known to
// the registry, and the params [7] for a handler of one int.
class dispatch_fixture {
public:
    dispatch_fixture()
    {
        for (int i = 0; i < 42; ++i) {
            names_.push_back(fmt::format("method_{:02}", i));
            d_.register_handler(vq::symbol(names_.back()),
                                d_.wrap_function([this](int value) { sum_ += value; }));
        }
        auto registry = std::make_shared<vq::msgpack_support::symbol_registry>();
        for (const auto& name : names_) {
            registry->add(vq::symbol(name));
        }
        d_.set_symbol_registry(std::move(registry));
        msgpack::pack(params_buffer_, std::vector<int>{7});
        params_ = msgpack::unpack(params_buffer_.data(), params_buffer_.size());
    }

    vq::msgpack_rpc::dispatcher& dispatcher() { return d_; }
    const msgpack::object& params() const { return params_.get(); }
    const std::string& name(std::size_t i) const { return names_[i]; }

private:
    std::vector<std::string> names_;
    vq::msgpack_rpc::dispatcher d_;
    msgpack::sbuffer params_buffer_;
    msgpack::object_handle params_;
    long sum_ = 0;
};

template <typename Dispatch>
void run_dispatch(benchmark::State& state, Dispatch dispatch)
{
    dispatch_fixture fixture;
    std::size_t method = 0;
    dispatch(fixture, method);
    const std::uint64_t allocations_before = vq::bench::allocation_count();
    for (auto _ : state) {
        dispatch(fixture, method);
        method = (method + 17) % 42;
    }
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(vq::bench::allocation_count() - allocations_before) /
        static_cast<double>(state.iterations()));
}

void dispatch_by_id(benchmark::State& state)
{
    run_dispatch(state, [](dispatch_fixture& f, std::size_t method) {
        f.dispatcher().handle_notify(static_cast<std::uint16_t>(method), f.params());
    });
}

void dispatch_by_name(benchmark::State& state)
{
    run_dispatch(state, [](dispatch_fixture& f, std::size_t method) {
        f.dispatcher().handle_notify(std::string_view(f.name(method)), f.params());
    });
}

BENCHMARK(dispatch_by_id);
BENCHMARK(dispatch_by_name);

}  // namespace

BENCHMARK_MAIN();
