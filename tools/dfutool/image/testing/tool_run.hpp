#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Helpers of the image tools' tests: a private folder, whole-file bytes, and
// the built programs run as a user runs them.
namespace dfutool::testing {

using Bytes = std::vector<std::uint8_t>;

// A new empty folder below the system's temporary folder, removed with
// everything in it when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

void writeBytes(const std::string& path, const Bytes& bytes);
void writeText(const std::string& path, const std::string& text);
// Empty when the file cannot be read.
Bytes readBytes(const std::string& path);

struct ToolRun {
    int status = -1;  // exit status, -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// A row of a table of runs: the arguments and what the run must give.
struct ExpectedRun {
    std::vector<std::string> arguments;
    int status = 0;
    std::string out;
    std::string err;
};

// Checks the exit status, standard output and standard error of a run.
void expectRun(const ToolRun& run, const ExpectedRun& expected);

// Runs `program` with `arguments` in `workingFolder`, in this process's
// environment.
ToolRun runTool(const std::string& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& workingFolder);

// A test of a built program, run in a private working folder.
class ProgramTest : public ::testing::Test {
protected:
    explicit ProgramTest(std::string program) : m_program(std::move(program)) {}

    ToolRun run(const std::vector<std::string>& arguments) const
    {
        return runTool(m_program, arguments, folder.path());
    }

    TemporaryFolder folder;

private:
    std::string m_program;
};

// The standard CRC-32 of the file's first `count` bytes as Python's zlib
// computes it, XOR 0xFFFFFFFF: the checksum the image files store.
std::uint32_t pythonImageChecksum(const std::string& path, std::size_t count);

}  // namespace dfutool::testing
