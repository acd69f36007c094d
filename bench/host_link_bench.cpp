// The receiving side of the host link as the product runs it: chunks of the
// byte stream go through a message_stream_processor (the self-healing parser
// of the rpmsg endpoint; the shared-buffer endpoint's parser is the same class)
// to a listener that decodes each frame as the host protocol does (unpacking
// the msgpack value and classifying the msgpack-rpc message). Beside it,
// msgpack-c's streaming unpacker does the same decode on the same msgpack
// values. Chunks of 496 bytes are what the rpmsg channel delivers; 32 KiB
// chunks are the shared data buffers.
//
// Counters per frame, after a warm-up pass: "allocations" (the C heap and
// operator new; goal 0 up to 256 KiB frames) and "timer_sets" (timerfd
// system calls of the self-healing timer; goal 0 on the whole-frame path).
// At the end a table gives the receive path's frames per second divided by
// the unpacker's (goal at least 0.9). The dispatch benchmarks time the lookup
// of a msgpack-rpc notification's handler by method id and by name.

#include "allocation_counter.hpp"
#include "smoke_run.hpp"
#include "timer_set_counter.hpp"
#include "base/msgpack_support/message_unpacker.hpp"
#include "base/msgpack_support/symbol_registry.hpp"
#include "base/rpc/dispatcher.hpp"
#include "base/rpc/message.hpp"
#include "base/transport/message_stream_processor.hpp"

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <boost/asio/io_context.hpp>
#include <fmt/format.h>
#include <msgpack.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using vq::odr::transport::abstract_chunk_processor;
using vq::odr::transport::abstract_message_listener;

constexpr std::size_t stream_target_size = 4 << 20;
constexpr std::uint8_t method_id = 5;

// The msgpack-rpc notification [2, 5, [7, "ab", BIN]] of exactly `size` bytes.
std::string notification(std::size_t size)
{
    constexpr std::size_t fixed = 8;  // 93 02 05 93 07 a2 'a' 'b'
    const std::size_t bin_header = size - fixed - 2 < 256 ? 2 : size - fixed - 3 < 65536 ? 3 : 5;
    const std::string body(size - fixed - bin_header, '\x5a');
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    packer.pack_array(3);
    packer.pack(2);
    packer.pack(method_id);
    packer.pack_array(3);
    packer.pack(7);
    packer.pack(std::string("ab"));
    packer.pack_bin(static_cast<std::uint32_t>(body.size()));
    packer.pack_bin_body(body.data(), static_cast<std::uint32_t>(body.size()));
    return {buffer.data(), buffer.size()};
}

struct test_stream {
    std::string bytes;
    std::size_t frames = 0;
};

// Enough copies of the message to fill a few MiB (at least one), each with
// its length word when `framed`.
test_stream make_stream(std::size_t message_size, bool framed)
{
    const std::string message = notification(message_size);
    test_stream stream;
    stream.frames = std::max<std::size_t>(1, stream_target_size / message_size);
    for (std::size_t i = 0; i < stream.frames; ++i) {
        if (framed) {
            const auto length = static_cast<std::uint32_t>(message.size());
            for (int shift = 0; shift < 32; shift += 8) {
                stream.bytes.push_back(static_cast<char>((length >> shift) & 0xff));
            }
        }
        stream.bytes += message;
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

// The decode every frame gets; false when the value is not the notification.
bool decoded(const msgpack::object& value)
{
    const vq::msgpack_rpc::message message = vq::msgpack_rpc::classify_message(value);
    const auto* notification = message ? std::get_if<vq::msgpack_rpc::id_notification>(&*message) : nullptr;
    if (notification == nullptr || notification->method != method_id) {
        return false;
    }
    benchmark::DoNotOptimize(notification->params.via.array.ptr[2].via.bin.ptr);
    return true;
}

// The host protocol's side of the receive path.
class decoding_listener final : public abstract_message_listener {
public:
    void on_message(const std::byte* data, std::size_t size) override
    {
        messages += decoded(unpacker_.unpack(data, size)) ? 1 : 0;
    }

    std::size_t messages = 0;

private:
    vq::msgpack_support::message_unpacker unpacker_;
};

class pass_counters {
public:
    pass_counters() : allocations_(vq::bench::allocation_count()), timer_sets_(vq::bench::timer_set_count()) {}

    void report(benchmark::State& state, const test_stream& stream) const
    {
        const double frames = static_cast<double>(state.iterations()) * static_cast<double>(stream.frames);
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.bytes.size()));
        state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
        state.counters["allocations"] =
            benchmark::Counter(static_cast<double>(vq::bench::allocation_count() - allocations_) / frames);
        state.counters["timer_sets"] =
            benchmark::Counter(static_cast<double>(vq::bench::timer_set_count() - timer_sets_) / frames);
    }

private:
    std::uint64_t allocations_;
    std::uint64_t timer_sets_;
};

void receive_path(benchmark::State& state)
{
    const test_stream stream = make_stream(static_cast<std::size_t>(state.range(0)), true);
    const auto chunks = chunks_of(stream.bytes, static_cast<std::size_t>(state.range(1)));
    boost::asio::io_context loop;
    vq::odr::transport::message_stream_converter processor(loop);
    auto listener = std::make_shared<decoding_listener>();
    processor.set_listener(listener);
    abstract_chunk_processor& input = processor;
    const auto pass = [&] {
        for (const auto chunk : chunks) {
            input.process_chunk(chunk.data(), chunk.size());
        }
        loop.poll();  // the IntercoreIO loop runs between reads
    };
    pass();  // warm-up
    const pass_counters counters;
    for (auto _ : state) {
        pass();
    }
    counters.report(state, stream);
    if (listener->messages != stream.frames * (state.iterations() + 1)) {
        state.SkipWithError("frames lost");
    }
}

void msgpack_unpacker(benchmark::State& state)
{
    const test_stream stream = make_stream(static_cast<std::size_t>(state.range(0)), false);
    const auto chunks = chunks_of(stream.bytes, static_cast<std::size_t>(state.range(1)));
    msgpack::unpacker unpacker;
    msgpack::object_handle handle;
    std::size_t values = 0;
    const auto pass = [&] {
        for (const auto chunk : chunks) {
            unpacker.reserve_buffer(chunk.size());
            std::memcpy(unpacker.buffer(), chunk.data(), chunk.size());
            unpacker.buffer_consumed(chunk.size());
            while (unpacker.next(handle)) {
                values += decoded(handle.get()) ? 1 : 0;
            }
        }
    };
    pass();
    const pass_counters counters;
    for (auto _ : state) {
        pass();
    }
    counters.report(state, stream);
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
    b->ArgNames({"frame", "chunk"})->Repetitions(vq::bench::full_or_smoke(3, 1))->ReportAggregatesOnly(true);
}

BENCHMARK(receive_path)->Apply(frame_sizes_and_chunks);
BENCHMARK(msgpack_unpacker)->Apply(frame_sizes_and_chunks);

// A dispatcher with the host protocol's number of methods (42), all known to
// the registry, and the params [7] for a handler of one int.
class dispatch_fixture {
public:
    dispatch_fixture()
    {
        for (int i = 0; i < 42; ++i) {
            names_.push_back(fmt::format("method_{:02}", i));
            d_.register_handler(vq::symbol(names_.back()), d_.wrap_function([this](int value) { sum_ += value; }));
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
        static_cast<double>(vq::bench::allocation_count() - allocations_before) / static_cast<double>(state.iterations()));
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

// The console output, then the receive path's frames per second divided by
// the unpacker's for every frame size and chunk size (medians).
class ratio_reporter final : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    ratio_reporter() : ConsoleReporter(::isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto frames = run.counters.find("frames");
            if (run.aggregate_name == "median" && frames != run.counters.end()) {
                frames_per_second_[run.run_name.str()] = frames->second.value;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto& out = GetOutputStream();
        out << "\nreceive_path / msgpack_unpacker, frames per second (goal >= 0.9)"
            << (vq::bench::counts_c_heap() ? "" : " [sanitised build: only operator new counted]") << '\n';
        for (const auto& [name, ours] : frames_per_second_) {
            if (!name.starts_with("receive_path/")) {
                continue;
            }
            const auto theirs = frames_per_second_.find("msgpack_unpacker" + name.substr(name.find('/')));
            if (theirs != frames_per_second_.end() && theirs->second > 0) {
                out << fmt::format("  {:<40} {:6.2f}\n", name.substr(name.find('/') + 1), ours / theirs->second);
            }
        }
    }

private:
    std::map<std::string, double> frames_per_second_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
