/*
 * Holds a whole family of command line programs to common rules: what they print and return for
 * bad inputs, outputs and arguments, how they answer version and help requests, and whether their
 * manual pages render. The tests are mostly tables whose rows name a program, its arguments, the
 * expected status and the text. `runAs` starts each run as a child process in a chosen folder, as
 * another user if needed, and returns the status and both output streams. In the tables "@" stands
 * for a path, which the loops put into the arguments and `replaced` into the expected text.
 */
#include "child_process.hpp"
#include "tool_run.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The POSIX table of environment variables, which a program has to declare itself. `putenv`
// changes it in the child and `execve` passes it on.
extern char** environ;

namespace {

using dfutool::testing::TemporaryFolder;
using dfutool::testing::ToolRun;
using ::testing::HasSubstr;
using ::testing::Not;

// The user that runs started by root switch to, because file modes do not stop root from reading
// or writing.
constexpr uid_t kNobody = 65534;

struct Program {
    std::string name;
    std::string path;
};

// Built at the first call and kept until the process ends, so the reference stays valid. The paths
// are macros that the build has to define.
const std::vector<Program>& programs()
{
    static const std::vector<Program> all = {
        {"VQDFUTool", VQ_PROGRAM_VQDFUTOOL},
        {"VQHIDTool", VQ_PROGRAM_VQHIDTOOL},
        {"VQUSBTool", VQ_PROGRAM_VQUSBTOOL},
        {"VQDisplayTool", VQ_PROGRAM_VQDISPLAYTOOL},
        {"BootFlashTool", VQ_PROGRAM_BOOTFLASHTOOL},
        {"picdfu", VQ_PROGRAM_PICDFU},
        {"rawdfu", VQ_PROGRAM_RAWDFU},
        {"VQHex2bin", VQ_PROGRAM_VQHEX2BIN},
        {"vq-bulk-pipe-validator", VQ_PROGRAM_VQ_BULK_PIPE_VALIDATOR},
        {"vq-pmx-mk3-hardware-info", VQ_PROGRAM_VQ_PMX_MK3_HARDWARE_INFO},
        {"TAMK3Updater", VQ_PROGRAM_TAMK3UPDATER},
    };
    return all;
}

// An unknown name throws, which GoogleTest reports as a failure of the running test: a misspelt
// row cannot pass unnoticed.
std::string pathOf(std::string const& name)
{
    for (auto const& program : programs())
        if (program.name == name)
            return program.path;
    throw std::invalid_argument(name);
}

// Runs the program in `folder`, with `environment` ("NAME=value") added to
// the test's own. Run by root, it runs as the user `uid`; an ordinary user
// runs it as himself, since he cannot become another.
ToolRun runAs(uid_t uid, std::string const& program, std::vector<std::string> const& arguments,
              std::filesystem::path const& folder, std::vector<std::string> const& environment = {})
{
    const auto child = VQ::GP::testing::runInChild([&] {
        // `execve` wants pointers to non-const characters but does not change them. The strings
        // belong to the caller and outlive the call.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (auto const& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // `execve` finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        // `putenv` keeps the pointer itself instead of a copy, so the strings must live until
        // `execve`. The change is made in the child, and the test's own environment stays as it
        // was.
        for (auto const& variable : environment)
            putenv(const_cast<char*>(variable.c_str()));
        // The group goes first: once the user id is given up, the process may no longer change its
        // group. A `uid` of 0 asks for no switch. Status 126 marks a failed switch.
        if (uid != 0 && geteuid() == 0 && (setgid(uid) != 0 || setuid(uid) != 0))
            _exit(126);
        // The folder is entered after the switch, so the new user needs the right to pass through
        // it. `execve` returns only when it fails; that and a failed `chdir` both end in status
        // 127.
        if (chdir(folder.c_str()) == 0)
            execve(program.c_str(), argv.data(), environ);
        // `_exit` skips the exit handlers and stream buffers that the child shares in copy with
        // the test process, which `exit` would run and flush a second time.
        _exit(127);
    });
    return {child.exitCode, child.out, child.err};
}

// Every version the text names, as "Version <text>" or as numbers like
// 1.2.3, is the project's.
void expectOnlyTheProjectVersion(std::string const& text)
{
    // Group 2 holds the text after "Version", with " Dev" if it follows, and group 4 a bare number
    // with its tail. "Version 1.2.3 Dev" thus yields "1.2.3 Dev", and "tool 1.2.3" yields "1.2.3".
    // The expression is static so that it is compiled once.
    static const std::regex version(R"((Version +([^ \n]+( Dev)?))|(\b[0-9]+\.[0-9]+\.[0-9]+[-.A-Za-z0-9]*))");
    for (std::sregex_iterator match(text.begin(), text.end(), version), end; match != end; ++match) {
        // Just one side of the alternation matches at a time, and the other side's groups are then
        // unmatched.
        const std::string found = (*match)[2].matched ? (*match)[2].str() : (*match)[4].str();
        EXPECT_EQ(found, VQ_PROJECT_VERSION) << match->str();
    }
}

std::string replaced(std::string text, std::string const& path)
{
    // The search resumes behind the inserted path, so an '@' within the path is not replaced again
    // and the loop ends.
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + path.size()))
        text.replace(at, 1, path);
    return text;
}

// The inputs a support engineer gives by mistake. The unreadable one cannot
// be read by root either: a root test reads it as another user.
enum class Input { eMissing, eFolder, eUnreadable, eNotWhatItClaims, eEndsEarly };

struct InputCase {
    char const* program;
    std::vector<std::string> arguments;  // "@" stands for the input
    Input input;
    // The expected exit status, which differs between the programs and for some between their
    // actions.
    int status;
    std::string error;  // all of standard error, "@" for the input; a prefix when it ends in "*"
};

class ToolInputs : public ::testing::Test {
protected:
    ToolInputs()
    {
        // Root reads the unreadable file as nobody, who must pass the folder.
        ::chmod(folder.path().c_str(), 0755);
        // An empty folder of this name; the output test also relies on it staying empty.
        std::filesystem::create_directory(folder / "folder");
        dfutool::testing::writeText(folder / "unreadable", "0x01 0x02\n");
        ::chmod((folder / "unreadable").c_str(), 0);
        dfutool::testing::writeText(folder / "text", "hello\n");
        // Ten bytes are fewer than the 16 of a DFU suffix, so no valid file can be this short.
        dfutool::testing::writeBytes(folder / "short.dfu", dfutool::testing::Bytes(10, 0x55));
        // The list opened by '[' is not closed, so the text ends in the middle of a value.
        dfutool::testing::writeText(folder / "cut.yaml", "bcdDevice: 1\nidProduct: [");
        dfutool::testing::writeText(folder / "cut.cyacd", "0E8B069C0001\n:000000000A0102");
        // The leading 10 announces 16 data bytes in hex, and all 16 are there, but the checksum
        // that must follow them is missing.
        dfutool::testing::writeText(folder / "cut.hex", ":100000000102030405060708090A0B0C0D0E0F10");
    }

    // Most kinds of input are the same file for each program. A file that ends early has to be in
    // the program's own format, so that kind leaves the switch and is chosen by program name, with
    // "cut.hex" for those not named.
    std::string inputPath(InputCase const& c) const
    {
        switch (c.input) {
        case Input::eMissing: return folder / "missing";
        case Input::eFolder: return folder / "folder";
        case Input::eUnreadable: return folder / "unreadable";
        case Input::eNotWhatItClaims: return folder / "text";
        case Input::eEndsEarly: break;
        }
        const std::string& program = c.program;
        return folder / (program == "VQDFUTool" ? "short.dfu" : program == "picdfu" ? "cut.yaml"
                         : program == "BootFlashTool" ? "cut.cyacd" : "cut.hex");
    }

    // GoogleTest builds the fixture anew for each test, so no test sees files that another has
    // left.
    TemporaryFolder folder;
};

TEST_F(ToolInputs, EveryProgramSaysInOneLineWhatIsWrongWithTheFileAndFails)
{
    using enum Input;
    // Shared by the programs that word these two failures alike; the rows with other words spell
    // them out.
    const std::string isFolder = "-> ERROR: '@' is a folder.\n";
    const std::string notOpened = "-> ERROR: failed to open '@'. (Permission denied)\n";
    const std::vector<std::string> usbWrite = {"-w", "V", "D", "0x13", "0", "32", "@"};
    // The status belongs to the action as well as to the program: for the same folder VQDFUTool
    // returns 1 with "-i" and 254 with "-b".
    const InputCase cases[] = {
        {"VQDFUTool", {"-i", "@"}, eFolder, 1, isFolder},
        {"VQDFUTool", {"-i", "@"}, eUnreadable, 1, notOpened},
        {"VQDFUTool", {"-i", "@"}, eNotWhatItClaims, 1, "ERROR: not a valid DFU file!\n"},
        {"VQDFUTool", {"-i", "@"}, eEndsEarly, 1, "ERROR: not a valid DFU file!\n"},
        {"VQDFUTool", {"-w", "@"}, eFolder, 1, isFolder},
        {"VQDFUTool", {"-b", "@"}, eFolder, 254, isFolder},
        {"VQDFUTool", {"-b", "@"}, eUnreadable, 254, notOpened},
        {"VQHIDTool", {"-w", "0x81", "@"}, eFolder, 255, "cannot read '@': is a folder\n"},
        {"VQHIDTool", {"-w", "0x81", "@"}, eUnreadable, 255, "cannot read '@': Permission denied\n"},
        {"VQHIDTool", {"-w", "0x81", "@"}, eNotWhatItClaims, 255, "***Error reading data from file '@'***\n"},
        {"VQHIDTool", {"-l", "@"}, eFolder, 1, isFolder},
        {"VQHIDTool", {"-l", "@"}, eUnreadable, 1, notOpened},
        {"VQUSBTool", usbWrite, eFolder, 255, "cannot read '@': is a folder\n"},
        {"VQUSBTool", usbWrite, eUnreadable, 255, "cannot read '@': Permission denied\n"},
        {"VQUSBTool", usbWrite, eNotWhatItClaims, 255, "***Error reading data from file '@'***\n"},
        {"VQDisplayTool", {"-w", "@"}, eFolder, 1, isFolder},
        {"VQDisplayTool", {"-l", "@"}, eUnreadable, 1, notOpened},
        {"BootFlashTool", {"-w", "@"}, eFolder, 1, isFolder},
        {"BootFlashTool", {"-w", "@"}, eUnreadable, 1, notOpened},
        {"BootFlashTool", {"-w", "@"}, eNotWhatItClaims, 1, "-> ERROR: '@' is no bootloadable file (line 1).\n"},
        {"BootFlashTool", {"-w", "@"}, eEndsEarly, 1, "-> ERROR: '@' is no bootloadable file (line 2).\n"},
        {"picdfu", {"@", "out.dfu"}, eFolder, 255, "Input file cannot be read: '@' (is a folder)\n"},
        {"picdfu", {"@", "out.dfu"}, eUnreadable, 255, "Input file cannot be read: '@' (Permission denied)\n"},
        {"picdfu", {"@", "out.dfu"}, eNotWhatItClaims, 1, "Error in input file '@': *"},
        {"picdfu", {"@", "out.dfu"}, eEndsEarly, 1, "Error in input file '@': *"},
        {"rawdfu", {"@", "-o", "out.dfu"}, eFolder, 1, isFolder},
        {"rawdfu", {"@", "-o", "out.dfu"}, eUnreadable, 1, notOpened},
        {"VQHex2bin", {"-x", "@", "-b", "out.bin"}, eFolder, 255, "ERR: unable to read input file (@): is a folder\n"},
        {"VQHex2bin", {"-x", "@", "-b", "out.bin"}, eUnreadable, 255,
         "ERR: unable to read input file (@): Permission denied\n"},
        {"VQHex2bin", {"-x", "@", "-b", "out.bin"}, eNotWhatItClaims, 254, "Error in line 1: missing start code (:)\n"},
        {"VQHex2bin", {"-x", "@", "-b", "out.bin"}, eEndsEarly, 254, "Error in line 1: record too short\n"},
    };
    for (auto const& c : cases) {
        const std::string input = inputPath(c);
        std::vector<std::string> arguments;
        for (auto const& argument : c.arguments)
            arguments.push_back(argument == "@" ? input : argument);
        // Only the unreadable file needs another user. For the rest 0 means no switch, and the
        // program runs as the test does.
        const auto run = runAs(c.input == Input::eUnreadable ? kNobody : 0, pathOf(c.program), arguments, folder.path());
        SCOPED_TRACE(std::string(c.program) + " " + arguments.front() + " " + input);
        EXPECT_EQ(run.status, c.status);  // no crash, no success
        const std::string error = replaced(c.error, input);
        // The '*' is cut off, and the rest must match the beginning of standard error.
        if (error.ends_with('*')) {
            // The YAML library's own words end the line.
            EXPECT_EQ(run.err.substr(0, error.size() - 1), error.substr(0, error.size() - 1)) << run.err;
            // The first newline must also be the last character, which allows exactly one line.
            // For an empty text both sides are npos, but then the comparison above has already
            // failed.
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        } else {
            EXPECT_EQ(run.err, error);
        }
        // The cases share one folder, so a file left by one of them would also fail those after
        // it.
        EXPECT_FALSE(std::filesystem::exists(folder / "out.dfu") || std::filesystem::exists(folder / "out.bin"));
    }
}

TEST_F(ToolInputs, TheSystemsReasonFollowsTheTextOfAFileThatDidNotOpen)
{
    using enum Input;
    const std::string notOpened = "-> ERROR: failed to open '@'. (No such file or directory)\n";
    // "pictures.yaml" names the input as its one picture.
    const std::vector<std::string> pictures = {"pictures.yaml", "out.dfu"};
    // The picdfu rows hold no "@" among their arguments: the input reaches the program through
    // "pictures.yaml", and "@" appears in the expected error alone.
    const InputCase cases[] = {
        {"VQDFUTool", {"-i", "@"}, eMissing, 1, notOpened},
        {"VQDFUTool", {"-w", "@"}, eMissing, 1, notOpened},
        {"VQHIDTool", {"-l", "@"}, eMissing, 1, notOpened},
        {"VQDisplayTool", {"-w", "@"}, eMissing, 1, notOpened},
        {"BootFlashTool", {"-w", "@"}, eMissing, 1, notOpened},
        {"rawdfu", {"@", "-o", "out.dfu"}, eMissing, 1, notOpened},
        {"VQHex2bin", {"-x", "@", "-b", "out.bin"}, eMissing, 255,
         "ERR: unable to read input file (@): No such file or directory\n"},
        {"picdfu", pictures, eMissing, 253, "Error reading picture '@': No such file or directory\n"},
        {"picdfu", pictures, eFolder, 253, "Error reading picture '@': is a folder\n"},
        {"picdfu", pictures, eUnreadable, 253, "Error reading picture '@': Permission denied\n"},
    };
    for (auto const& c : cases) {
        const std::string input = inputPath(c);
        // Written again for each case, since the path inside changes with the kind of input.
        dfutool::testing::writeText(folder / "pictures.yaml", "bcdDevice: 1\nidProduct: 2\nimages: [" + input + "]\n");
        std::vector<std::string> arguments;
        for (auto const& argument : c.arguments)
            arguments.push_back(argument == "@" ? input : argument);
        const auto run = runAs(c.input == Input::eUnreadable ? kNobody : 0, pathOf(c.program), arguments, folder.path());
        SCOPED_TRACE(std::string(c.program) + " " + arguments.front() + " " + input);
        EXPECT_EQ(run.status, c.status);
        // Compares all of standard error, so any further line fails the case.
        EXPECT_EQ(run.err, replaced(c.error, input));
    }
}

TEST_F(ToolInputs, AnOutputThatCannotBeMadeIsToldWithTheSystemsReasonAndNothingIsWritten)
{
    // "@" stands for the output.
    const struct {
        char const* program;
        std::vector<std::string> arguments;
        int status;
        std::string error;  // a line of standard error, "%" for the reason
    } programsWriting[] = {
        {"rawdfu", {"in.bin", "-o", "@"}, 1, "-> ERROR: failed to open '@'. (%)\n"},
        {"rawdfu", {"in.bin", "-s", "-o", "@"}, 1, "-> ERROR: failed to open '@' for writing. (%)\n"},
        {"VQHex2bin", {"-x", "in.hex", "-b", "@", "-l", "4"}, 252, "ERROR: failed to open @: %\n"},
        {"picdfu", {"empty.yaml", "@"}, 252, "Error writing output file '@': %\n"},
    };
    // Relative to the folder that the program runs in, and the messages must repeat them just as
    // they were given.
    const struct {
        std::string output;
        std::string reason;
    } outputs[] = {
        {"folder", "is a folder"},
        {"missing/out", "No such file or directory"},
        {"locked/out", "Permission denied"},  // a folder its user cannot write to
    };
    // Mode 0555 lets a user enter and list the folder but create nothing in it.
    std::filesystem::create_directory(folder / "locked");
    ::chmod((folder / "locked").c_str(), 0555);
    dfutool::testing::writeBytes(folder / "in.bin", dfutool::testing::Bytes(4, 1));
    dfutool::testing::writeText(folder / "in.hex", ":00000001FF\n");
    // The list of images is empty, so picdfu has no picture to fail on before it comes to the
    // output.
    dfutool::testing::writeText(folder / "empty.yaml", "bcdDevice: 1\nidProduct: 2\nimages: []\n");
    for (auto const& c : programsWriting) {
        // Each program meets each kind of output: 4 programs and 3 outputs make 12 runs.
        for (auto const& [output, reason] : outputs) {
            std::vector<std::string> arguments;
            for (auto const& argument : c.arguments)
                arguments.push_back(argument == "@" ? output : argument);
            SCOPED_TRACE(std::string(c.program) + " " + output);
            // All runs switch to the other user when started by root, who could otherwise write
            // into the locked folder.
            const auto run = runAs(kNobody, pathOf(c.program), arguments, folder.path());
            EXPECT_EQ(run.status, c.status);
            std::string error = replaced(c.error, output);
            // The output is put in first and holds no '%', so the one found is the table's
            // placeholder. A row without one would make `replace` throw.
            error.replace(error.find('%'), 1, reason);
            // A part is enough here, because rawdfu also writes its progress to standard error.
            EXPECT_THAT(run.err, HasSubstr(error));
            // Neither folder may hold a leftover, such as a partly written file.
            EXPECT_TRUE(std::filesystem::is_empty(folder / "folder"));
            EXPECT_TRUE(std::filesystem::is_empty(folder / "locked"));
        }
    }
}

TEST(ToolUsageErrors, OneLineSaysWhatWasWrongBeforeTheUsageText)
{
    const struct {
        char const* program;
        std::vector<std::string> arguments;
        int status;
        std::string error;
    } cases[] = {
        {"VQDFUTool", {"-z"}, 255, "unknown option '-z'\n"},
        {"VQDFUTool", {"-d", "pmxm3-62", "-l"}, 255, "unknown device 'pmxm3-62'\n"},
        {"VQDFUTool", {"-c", "reboot"}, 255, "invalid value 'reboot' for option '-c'\n"},
        {"VQHIDTool", {"-d", "pmxm3-62", "-i"}, 255, "unknown device 'pmxm3-62'\n"},
        {"VQHIDTool", {"-i", "stray"}, 255, "unexpected argument 'stray'\n"},
        {"VQHIDTool", {"-w", "0x81", "nothere.bin"}, 255, "cannot read 'nothere.bin': No such file or directory\n"},
        {"VQHIDTool", {"-d", "pmxm3-61"}, 255, "no action given\n"},
        {"VQUSBTool", {"-i", "-z"}, 255, "unknown option '-z'\n"},
        {"VQUSBTool", {"-r", "V", "D", "1", "0", "0", "1025"}, 255, "invalid value '1025' for option '-r'\n"},
        {"VQDisplayTool", {"-n", "16", "-i"}, 255, "invalid value '16' for option '-n'\n"},
        {"VQDisplayTool", {"-i", "-b", "5"}, 255, "option '-b' after another action\n"},
        {"BootFlashTool", {"-w"}, 255, "option '-w' needs a value\n"},
        {"rawdfu", {"in.bin", "-z"}, 255, "unknown option '-z'\n"},
        {"picdfu", {"a.yaml", "b.dfu", "c"}, 246, "unexpected argument 'c'\n"},
        // Refused before any file is read or written or any window opened.
        {"VQHex2bin", {"-z", "-x", "in.hex", "-b", "out.bin"}, 255, "unknown option '-z'\n"},
        {"VQHex2bin", {"-x", "in.hex", "-b", "out.bin", "--offset=4"}, 255, "unknown option '--offset=4'\n"},
        {"VQHex2bin", {"-x", "in.hex", "stray", "-b", "out.bin"}, 255, "unexpected argument 'stray'\n"},
        {"VQHex2bin", {"-x", "in.hex", "-b", "out.bin", "-o"}, 255, "option '-o' needs a value\n"},
        {"TAMK3Updater", {"-z"}, 255, "unknown option '-z'\n"},
        {"TAMK3Updater", {"update"}, 255, "unexpected argument 'update'\n"},
    };
    TemporaryFolder folder;
    // The input exists and is well formed, so a refusal can come from the arguments alone.
    dfutool::testing::writeText(folder / "in.hex", ":00000001FF\n");
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments.front());
        // The updater's window, were it opened, would go to no screen; Qt's
        // runtime folder is the test's.
        const auto run = runAs(0, pathOf(c.program), c.arguments, folder.path(),
                               {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + (folder / "runtime")});
        EXPECT_EQ(run.status, c.status);
        // The reason must be the whole of standard error, while the usage text goes to standard
        // output.
        EXPECT_EQ(run.err, c.error);
        EXPECT_THAT(run.out, HasSubstr("Usage: "));
        // Several rows name a usable input and this output; the file's absence shows that the
        // wrong argument stopped the conversion.
        EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
    }
}

TEST(ToolOptions, VersionNamesTheProgramAndTheProjectVersionAndHelpIsTheSameForBothSpellings)
{
    // The status of the help text: where a program's usage text ends its run
    // as a usage error, the help does too.
    const std::vector<std::pair<std::string, int>> helpStatus = {
        {"VQDFUTool", 255}, {"VQHIDTool", 255}, {"VQUSBTool", 255},  {"VQDisplayTool", 255},
        {"BootFlashTool", 255}, {"picdfu", 246}, {"rawdfu", 255},    {"VQHex2bin", 0},
        {"vq-bulk-pipe-validator", 0}, {"vq-pmx-mk3-hardware-info", 0}, {"TAMK3Updater", 0},
    };
    TemporaryFolder folder;
    for (auto const& [name, status] : helpStatus) {
        SCOPED_TRACE(name);
        // The answer must be one line with the program's name and version, with nothing on
        // standard error and status 0, even where help ends with another status.
        const auto version = runAs(0, pathOf(name), {"--version"}, folder.path());
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, name + " " + VQ_PROJECT_VERSION + "\n");
        EXPECT_EQ(version.err, "");

        const auto longHelp = runAs(0, pathOf(name), {"--help"}, folder.path());
        const auto shortHelp = runAs(0, pathOf(name), {"-h"}, folder.path());
        EXPECT_EQ(longHelp.status, status);
        EXPECT_EQ(shortHelp.status, status);
        // Both spellings must give the same text; the next check keeps two empty outputs from
        // passing as equal.
        EXPECT_EQ(longHelp.out, shortHelp.out);
        EXPECT_FALSE(longHelp.out.empty());
        EXPECT_EQ(longHelp.err, "");
        expectOnlyTheProjectVersion(longHelp.out);
    }
    // The usage banners' version lines.
    for (auto const& name : {"VQDFUTool", "VQHIDTool", "VQUSBTool", "VQDisplayTool", "BootFlashTool", "picdfu",
                             "rawdfu", "VQHex2bin"}) {
        // Asks for the version on a line of its own. The three programs of the table above that
        // are left out of this list are not held to that.
        const auto help = runAs(0, pathOf(name), {"-h"}, folder.path());
        EXPECT_THAT(help.out, ::testing::ContainsRegex("\n *Version " VQ_PROJECT_VERSION "\n")) << name;
    }
}

TEST(ToolManPages, EveryProgramsPageRenders)
{
    for (auto const& program : programs()) {
        SCOPED_TRACE(program.name);
        // The page must carry the program's exact name, with section 1 as its ending.
        const std::string page = std::string(VQ_MAN_PAGE_FOLDER) + "/" + program.name + ".1";
        // `-l` renders a local file instead of looking up an installed page, `-P cat` keeps a
        // pager from waiting for keys, and `MANWIDTH` fixes the width that the line check below
        // relies on.
        const auto rendered = runAs(0, "/usr/bin/man", {"-l", "-P", "cat", page}, "/", {"MANWIDTH=80"});
        EXPECT_EQ(rendered.status, 0) << rendered.err;
        // Anything on standard error, such as a formatting warning, fails the page even when the
        // status is 0.
        EXPECT_EQ(rendered.err, "");
        EXPECT_THAT(rendered.out, ::testing::ContainsRegex("NAME\n +" + program.name + " +- "));
        // The list of exit statuses has to begin with 0.
        EXPECT_THAT(rendered.out, HasSubstr("EXIT STATUS\n       0"));
        EXPECT_THAT(rendered.out, HasSubstr(program.name + " " + VQ_PROJECT_VERSION));
        expectOnlyTheProjectVersion(rendered.out);
        EXPECT_THAT(rendered.out, ::testing::ContainsRegex("\nSYNOPSIS\n +" + program.name + " "));
        // Each option and each device name is an item or line of its own,
        // not run together into one paragraph.
        EXPECT_THAT(rendered.out, Not(::testing::ContainsRegex("-[a-z]\\[[a-z]+\\][^\n]* -[a-z]\\[")));
        // Matches a quoted device name and its short name with another quoted name behind them on
        // the same line.
        EXPECT_THAT(rendered.out, Not(::testing::ContainsRegex("', [a-z0-9-]+ +'")));
        // One list of the options: the help's "-list:" is not a second item
        // beside "-l[ist]"; and one line a device name, with no empty line
        // between two.
        EXPECT_THAT(rendered.out, Not(::testing::ContainsRegex("\n +-[a-z]+:")));
        EXPECT_THAT(rendered.out, Not(::testing::ContainsRegex("', [a-z0-9-]+\n\n +'")));
        std::istringstream lines(rendered.out);
        // UTF-8 continuation bytes have the form 10xxxxxx and give 0x80 when masked with 0xC0.
        // They are left out, so the hyphen E2 80 90 counts as one character.
        for (std::string line; std::getline(lines, line);) {
            // Characters, not bytes: man hyphenates with a three-byte one.
            const auto width =
                std::count_if(line.begin(), line.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; });
            EXPECT_LE(width, 80) << line;
        }
    }
}

}  // namespace
