#include "tool_run.hpp"

#include "child_process.hpp"

#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

extern char** environ;

namespace dfutool::testing {

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vq-image-tools-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    Bytes bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void expectRun(const ToolRun& run, const ExpectedRun& expected)
{
    std::string command;
    for (const auto& argument : expected.arguments)
        command += " " + argument;
    EXPECT_EQ(run.status, expected.status) << command;
    EXPECT_EQ(run.out, expected.out) << command;
    EXPECT_EQ(run.err, expected.err) << command;
}

ToolRun runTool(const std::string& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& workingFolder)
{
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const auto argv = VQ::GP::testing::execArguments(words);
    const auto child = VQ::GP::testing::runInChild([&] {
        // Straight to the kernel: the USB testbed's preload library wraps
        // chdir behind a lock that another thread may have held at the fork,
        // and the child would wait for it forever.
        if (syscall(SYS_chdir, workingFolder.c_str()) == 0)
            execve(program.c_str(), argv.data(), environ);
        _exit(127);
    });
    return {child.exitCode, child.out, child.err};
}

std::uint32_t pythonImageChecksum(const std::string& path, std::size_t count)
{
    const std::string script = "import sys, zlib\n"
                               "data = open(sys.argv[1], 'rb').read()[:int(sys.argv[2])]\n"
                               "print(zlib.crc32(data) ^ 0xFFFFFFFF)\n";
    const auto run = runTool(VQ_PYTHON3, {"-c", script, path, std::to_string(count)}, "/");
    if (run.status != 0)
        throw std::runtime_error("python3 failed: " + run.err);
    return static_cast<std::uint32_t>(std::stoul(run.out));
}

}  // namespace dfutool::testing
