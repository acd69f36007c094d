#include "device/data_tracking/property_value_text.hpp"

#include <sstream>
#include <variant>

namespace vq::odr::renderer {
namespace {

struct text_writer {
    std::ostringstream& out;

    void operator()(std::monostate) const { out << "null"; }
    void operator()(std::int64_t value) const { out << "int64_t(" << value << ')'; }
    void operator()(std::uint64_t value) const { out << "uint64_t(" << value << ')'; }
    void operator()(double value) const { out << "double(" << value << ')'; }
    void operator()(const std::string& value) const { out << "std::string(" << value << ')'; }
    void operator()(const protocol::property_array& values) const
    {
        out << "vector{";
        for (const auto& value : values) {
            std::visit(*this, value.value);
            out << ' ';
        }
        out << '}';
    }
    void operator()(const protocol::property_map& values) const
    {
        out << "map{";
        for (const auto& [key, value] : values) {
            out << '"' << key << "\":";
            std::visit(*this, value.value);
        }
        out << '}';
    }
};

}  // namespace

std::string property_value_text(const protocol::property_value& value)
{
    std::ostringstream out;
    std::visit(text_writer{out}, value.value);
    return out.str();
}

}  // namespace vq::odr::renderer
