#include "vqcore/board_root.hpp"

namespace vq::os {
namespace {

std::string& root_storage()
{
    static std::string root;
    return root;
}

}  // namespace

const std::string& board_root()
{
    return root_storage();
}

std::string board_path(std::string_view absolute_path)
{
    std::string path = root_storage();
    path.append(absolute_path);
    return path;
}

void detail::set_board_root(std::string root)
{
    while (!root.empty() && root.back() == '/') {
        root.pop_back();
    }
    root_storage() = std::move(root);
}

}  // namespace vq::os
