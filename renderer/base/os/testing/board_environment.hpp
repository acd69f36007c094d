#pragma once

#include "base/os/testing/recording_system_calls.hpp"

#include <filesystem>
#include <string>
#include <vector>

// The board stand-in of board tests: a temporary board root, the recording
// system-call seam and the fake board programs (systemctl, journalctl,
// mkfs.ext4, mkswap, tar, openocd, vq-update-fip, vq-pmx-mk3-self-tests)
// first on PATH, and those the renderer runs by absolute path also at that
// path below the board root (/usr/bin/openocd, /usr/bin/vq-update-fip,
// /usr/bin/vq-pmx-mk3-self-tests).
// Board test programs link vq_board_test_main, which sets it up once before
// any test runs and removes it afterwards; vq-tarn-standin sets it up for its
// whole run.
//
// A fake program appends one line to calls.log for each run: its name and its
// arguments separated by single spaces. It prints <name>.stdout when that file
// exists and answers with the first line of <name>.exit (that line is used
// up): an exit code, "signal <n>" (it kills itself with signal n) or
// "sleep <s>" (it sleeps s seconds, then exits with 0); exit code 0 when the
// file is missing or empty.
namespace vq::os::testing {

class board_environment {
public:
    // The environment of the running board test program; fails the program
    // when it was not set up.
    static board_environment& instance();

    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& fake_bin() const { return fake_bin_; }
    recording_system_calls& calls() { return calls_; }

    // Creates a file below the board root (parent folders too); returns its path.
    std::filesystem::path write_board_file(std::string_view absolute_path, std::string_view contents) const;
    // The argv lines the fake programs logged, oldest first.
    std::vector<std::string> fake_program_calls() const;
    // Scripts the exit codes of the next runs of a fake program.
    void script_exit_codes(const std::string& program, const std::vector<int>& codes) const;
    // Scripts the answers (see above) of the next runs of a fake program.
    void script_answers(const std::string& program, const std::vector<std::string>& answers) const;
    // Scripts what a fake program prints on standard output.
    void script_output(const std::string& program, std::string_view output) const;
    // Empties the board root and forgets calls, scripts and failures.
    void reset();

    static const std::vector<std::string>& fake_program_names();
    // The fakes that also stand at their absolute board paths.
    static const std::vector<std::string>& fake_program_paths();

    // A fresh temporary board root, removed at the end.
    board_environment();
    // The board root `kept_root`, created when missing and kept at the end
    // with everything in it, so that a later run finds what this one left.
    explicit board_environment(const std::filesystem::path& kept_root);
    ~board_environment();
    board_environment(const board_environment&) = delete;
    board_environment& operator=(const board_environment&) = delete;

private:
    void install_fakes_at_board_paths() const;
    void install(std::filesystem::path root);

    std::filesystem::path base_;
    std::filesystem::path root_;
    std::filesystem::path fake_bin_;
    recording_system_calls calls_;
};

}  // namespace vq::os::testing
