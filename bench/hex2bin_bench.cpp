// VQHex2bin beside objcopy and srec_cat on the same Intel HEX file: 16 MiB of
// random data in 16-byte records with extended linear address records (about
// 45 MB of text), converted into a 16 MiB binary by each program as a user
// runs it. "convert/<program>" gives each program's time;
// "ratio" runs the three in turn and reports VQHex2bin's time divided by
// objcopy's ("vs_objcopy", goal: at most 1) and by srec_cat's ("vs_srec_cat").

#include "hex_file_generator.hpp"
#include "smoke_run.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// 1 MiB in a smoke run.
const std::uint32_t kImageSize = vq::bench::full_or_smoke(16U << 20, 1U << 20);

// The HEX file, written once into a private folder that goes at exit.
class Workspace {
public:
    Workspace()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vq-hex2bin-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_folder = pattern;
        const auto hex = hex2bin::testing::generateHex({{0, kImageSize}}, 7);
        std::ofstream(input()) << hex.text;
    }
    ~Workspace()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    std::string input() const { return (m_folder / "image.hex").string(); }
    std::string output() const { return (m_folder / "image.bin").string(); }

private:
    std::filesystem::path m_folder;
};

const Workspace& workspace()
{
    static const Workspace instance;
    return instance;
}

std::vector<std::string> commandFor(const std::string& program)
{
    const auto& files = workspace();
    const std::string end = std::to_string(kImageSize);
    char length[16] = "0x";
    *std::to_chars(length + 2, length + sizeof length - 1, kImageSize, 16).ptr = '\0';
    if (program == "VQHex2bin")
        return {VQ_HEX2BIN_PROGRAM, "-x", files.input(), "-b", files.output(), "-l", length};
    if (program == "objcopy")
        return {VQ_OBJCOPY, "-I", "ihex", "-O", "binary", "--gap-fill", "0xFF", files.input(), files.output()};
    return {VQ_SREC_CAT, files.input(), "-intel", "-fill", "0xFF", "0", end, "-o", files.output(), "-binary"};
}

// Runs the command with its output thrown away; its wall time in seconds, or
// a negative value when it did not succeed.
double runTimed(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const auto& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = -1;
    const bool started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void convert(benchmark::State& state, const std::string& program)
{
    const auto command = commandFor(program);
    for (auto _ : state) {
        const double seconds = runTimed(command);
        if (seconds < 0) {
            state.SkipWithError((program + " failed").c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kImageSize);
}

void ratio(benchmark::State& state)
{
    double ours = 0;
    double objcopy = 0;
    double srecCat = 0;
    for (auto _ : state) {
        const double oursNow = runTimed(commandFor("VQHex2bin"));
        const double objcopyNow = runTimed(commandFor("objcopy"));
        const double srecCatNow = runTimed(commandFor("srec_cat"));
        if (oursNow < 0 || objcopyNow < 0 || srecCatNow < 0) {
            state.SkipWithError("a conversion failed");
            return;
        }
        ours += oursNow;
        objcopy += objcopyNow;
        srecCat += srecCatNow;
        state.SetIterationTime(oursNow + objcopyNow + srecCatNow);
    }
    state.counters["vs_objcopy"] = ours / objcopy;
    state.counters["vs_srec_cat"] = ours / srecCat;
}

const bool registered = [] {
    for (const char* program : {"VQHex2bin", "objcopy", "srec_cat"}) {
        benchmark::RegisterBenchmark((std::string("convert/") + program).c_str(), convert, std::string(program))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(vq::bench::full_or_smoke(5, 1));
    }
    benchmark::RegisterBenchmark("ratio", ratio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(
        vq::bench::full_or_smoke(5, 1));
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
