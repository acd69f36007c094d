#include "base/os/testing/board_environment.hpp"

#include "vqcore/board_root.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vq::os::testing {
namespace {

board_environment* current = nullptr;

// The folder of calls.log and the scripts is filled in, so that the program
// finds them from any of its paths.
constexpr const char* fake_program_script = R"(#!/bin/sh
# Stand-in for a board program: logs how it was called and answers as scripted.
name=$(basename "$0")
dir='@FOLDER@'
{ printf '%s' "$name"; for argument in "$@"; do printf ' %s' "$argument"; done; printf '\n'; } >> "$dir/calls.log"
if [ -f "$dir/$name.stdout" ]; then cat "$dir/$name.stdout"; fi
answer=0
if [ -s "$dir/$name.exit" ]; then
    answer=$(head -n 1 "$dir/$name.exit")
    sed -i '1d' "$dir/$name.exit"
fi
case "$answer" in
    signal\ *) kill -"${answer#signal }" $$ ;;
    sleep\ *) exec sleep "${answer#sleep }" ;;
esac
exit "$answer"
)";

// A file that cannot be opened yields an empty string, so a log no program has written yet reads
// as no calls.
std::string read_text(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path temporary_folder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vq-board-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("board_environment: cannot create the board folder");
    }
    return pattern;
}

}  // namespace

const std::vector<std::string>& board_environment::fake_program_names()
{
    static const std::vector<std::string> names{"systemctl", "journalctl", "mkfs.ext4", "mkswap",
                                                "tar", "openocd", "vq-update-fip", "vq-pmx-mk3-self-tests"};
    return names;
}

const std::vector<std::string>& board_environment::fake_program_paths()
{
    static const std::vector<std::string> paths{"/usr/bin/openocd", "/usr/bin/vq-update-fip",
                                                "/usr/bin/vq-pmx-mk3-self-tests"};
    return paths;
}

void board_environment::install_fakes_at_board_paths() const
{
    for (const auto& path : fake_program_paths()) {
        const std::filesystem::path link = board_path(path);
        std::filesystem::create_directories(link.parent_path());
        // A kept board root holds the link of an earlier run.
        std::filesystem::remove(link);
        std::filesystem::create_symlink(fake_bin_ / "fake-program", link);
    }
}

board_environment::board_environment() : base_(temporary_folder())
{
    install(base_ / "root");
}

// Only the fake programs' folder is temporary.
board_environment::board_environment(const std::filesystem::path& kept_root) : base_(temporary_folder())
{
    // Made absolute so that board paths stay valid when the working directory changes later.
    install(std::filesystem::absolute(kept_root));
}

void board_environment::install(std::filesystem::path root)
{
    root_ = std::move(root);
    fake_bin_ = base_ / "bin";
    std::filesystem::create_directories(root_);
    std::filesystem::create_directories(fake_bin_);

    const auto script = fake_bin_ / "fake-program";
    std::string text = fake_program_script;
    // The 8 is the length of the placeholder; with the folder /tmp/vq-board-a1B2c3/bin the script
    // gets dir='/tmp/vq-board-a1B2c3/bin'.
    text.replace(text.find("@FOLDER@"), 8, fake_bin_.string());
    std::ofstream(script) << text;
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    for (const auto& name : fake_program_names()) {
        // The script takes its name from the link it was started through, so each link has its own
        // .exit and .stdout files.
        std::filesystem::create_symlink(script, fake_bin_ / name);
    }

    const char* path = std::getenv("PATH");
    // The old search path stays behind the fakes because the script itself needs basename, cat,
    // head and sed from it.
    const std::string new_path = fake_bin_.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
    ::setenv("PATH", new_path.c_str(), 1);
    // The root must be set before the links are made, since board_path() resolves against it.
    detail::set_board_root(root_.string());
    install_fakes_at_board_paths();
    calls_.allow_processes(true);
    current = this;
}

board_environment::~board_environment()
{
    current = nullptr;
    detail::reset_board_root();
    std::error_code ignored;
    std::filesystem::remove_all(base_, ignored);
}

board_environment& board_environment::instance()
{
    if (current == nullptr) {
        throw std::logic_error("board tests need the board stand-in (link vq_board_test_main)");
    }
    return *current;
}

std::filesystem::path board_environment::write_board_file(std::string_view absolute_path,
                                                          std::string_view contents) const
{
    const std::filesystem::path path = board_path(absolute_path);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

std::vector<std::string> board_environment::fake_program_calls() const
{
    std::vector<std::string> lines;
    std::istringstream log(read_text(fake_bin_ / "calls.log"));
    for (std::string line; std::getline(log, line);) {
        lines.push_back(line);
    }
    return lines;
}

void board_environment::script_exit_codes(const std::string& program, const std::vector<int>& codes) const
{
    std::vector<std::string> answers;
    for (int code : codes) {
        answers.push_back(std::to_string(code));
    }
    script_answers(program, answers);
}

void board_environment::script_answers(const std::string& program, const std::vector<std::string>& answers) const
{
    // Opening truncates the file, so new answers replace those not yet used.
    std::ofstream out(fake_bin_ / (program + ".exit"));
    for (const auto& answer : answers) {
        out << answer << '\n';
    }
}

void board_environment::script_output(const std::string& program, std::string_view output) const
{
    // Unlike an answer, this text is not used up: it is printed on each run until it is replaced
    // or reset() removes it.
    std::ofstream(fake_bin_ / (program + ".stdout")) << output;
}

void board_environment::reset()
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(root_)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
    for (const auto& entry : std::filesystem::directory_iterator(fake_bin_)) {
        // Keeps the script and its links; what goes is calls.log and the .exit and .stdout files.
        if (!entry.is_symlink() && entry.path().filename() != "fake-program") {
            std::filesystem::remove(entry.path(), ignored);
        }
    }
    install_fakes_at_board_paths();
    calls_.reset();
    // calls_.reset() leaves the process switch as it was, so a test that turned it off would
    // otherwise affect the next one.
    calls_.allow_processes(true);
}

}  // namespace vq::os::testing
