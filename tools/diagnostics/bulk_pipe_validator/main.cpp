/*
 * Hands the command line, program name included, and standard output to the validator, whose
 * result becomes the exit status.
 */
#include "diagnostics/bulk_pipe_validator/bulk_pipe_validator.hpp"

#include <cstddef>
#include <iostream>

int main(int argc, char** argv)
{
    boost::asio::io_context context;
    return vq::diagnostics::run_bulk_pipe_validator(context, {argv, static_cast<std::size_t>(argc)}, std::cout);
}
