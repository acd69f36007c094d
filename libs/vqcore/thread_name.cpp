#include "vqcore/thread_name.hpp"

#include <pthread.h>

#include <cstddef>
#include <stdexcept>

namespace vq::thread {

namespace {
constexpr std::size_t max_name_length = 15;  // the kernel's limit without the terminating zero
}  // namespace

void set_name(std::string name) {
    if (name.size() > max_name_length)
        name.resize(max_name_length);
    if (::pthread_setname_np(::pthread_self(), name.c_str()) != 0)
        throw std::invalid_argument("Thread name is too long.");
}

}  // namespace vq::thread
