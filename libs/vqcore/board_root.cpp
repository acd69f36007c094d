#include "vqcore/board_root.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace vq::os {
namespace {

// Empty when no board root is set (only possible where one is required).
std::optional<std::string>& root_storage()
{
    static std::optional<std::string> root = detail::board_root_required() ? std::nullopt
                                                                            : std::optional<std::string>("");
    return root;
}

// A test program, benchmark or fuzz target about to reach the machine's board paths.
[[noreturn]] void refuse(const char* what, std::string_view path)
{
    std::fprintf(stderr,
                 "%s %.*s: a test program must not reach the machine's board paths; give it a temporary "
                 "board root of its own\n",
                 what, static_cast<int>(path.size()), path.data());
    std::fflush(stderr);
    std::abort();
}

const std::string& resolved_root(std::string_view absolute_path)
{
    const auto& root = root_storage();
    if (!root) {
        refuse("board path resolved with no board root set:", absolute_path);
    }
    return *root;
}

}  // namespace

// Overridden by board_root_required.cpp in test programs.
[[gnu::weak]] bool detail::board_root_required()
{
    return false;
}

const std::string& board_root()
{
    return resolved_root("/");
}

std::string board_path(std::string_view absolute_path)
{
    std::string path = resolved_root(absolute_path);
    path.append(absolute_path);
    return path;
}

void detail::set_board_root(std::string root)
{
    while (!root.empty() && root.back() == '/') {
        root.pop_back();
    }
    if (root.empty() && board_root_required()) {
        refuse("the machine's own paths set as the board root:", "/");
    }
    root_storage() = std::move(root);
}

void detail::reset_board_root()
{
    if (board_root_required()) {
        root_storage().reset();
    } else {
        root_storage() = "";
    }
}

}  // namespace vq::os
