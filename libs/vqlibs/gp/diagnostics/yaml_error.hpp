#pragma once

#include <cstddef>
#include <string_view>

namespace VQ::GP::Yaml {

// Where a YAML parser met an error.
struct ErrorLocation {
    std::string_view sourceName;
    std::size_t line = 0;
};

// The process-wide handler of YAML parse errors. It must not return: the
// library's start-up installs one that throws std::runtime_error
// "RapidYAML: <message> (<source name>, line <line>)".
using ErrorCallback = void (*)(std::string_view message, const ErrorLocation& location);

void setErrorCallback(ErrorCallback callback);

// Hands an error to the installed handler; aborts when there is none or it
// returns.
[[noreturn]] void reportError(std::string_view message, const ErrorLocation& location);

// The handler the start-up installs.
[[noreturn]] void throwRuntimeError(std::string_view message, const ErrorLocation& location);

}  // namespace VQ::GP::Yaml
