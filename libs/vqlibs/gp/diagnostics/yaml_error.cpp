#include "gp/diagnostics/yaml_error.hpp"

#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>

namespace VQ::GP::Yaml {
namespace {
ErrorCallback s_errorCallback = nullptr;
}  // namespace

void setErrorCallback(ErrorCallback callback)
{
    s_errorCallback = callback;
}

void reportError(std::string_view message, const ErrorLocation& location)
{
    if (s_errorCallback)
        s_errorCallback(message, location);
    std::abort();
}

void throwRuntimeError(std::string_view message, const ErrorLocation& location)
{
    throw std::runtime_error(fmt::format("RapidYAML: {} ({}, line {})", message, location.sourceName, location.line));
}

}  // namespace VQ::GP::Yaml
