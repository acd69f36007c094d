/*
 * Turns a device action into one line of text, its name followed by its fields. A visitor with one
 * handler per alternative writes straight to the format context's output, and the shared iterator
 * out brings the new position back to the caller.
 */
#include "device/actions/device_action.hpp"

#include "base/util/overloaded.hpp"

// The parsing is inherited from the string_view formatter, so a width is accepted, but the text
// bypasses that formatter and is not padded.
fmt::format_context::iterator fmt::formatter<vq::odr::renderer::device_action>::format(
    const vq::odr::renderer::device_action& action, format_context& context) const
{
    using namespace vq::odr::renderer::actions::device_actions;
    using vq::util::overloaded;
    auto out = context.out();
    // Each handler must store what format_to returns, since the caller continues from out.
    // std::visit needs a handler for every alternative, so a new action does not compile until it
    // gets one here.
    std::visit(overloaded{
                   [&](const set_odr_model& model) { out = fmt::format_to(out, "set_odr_model {}", model.name); },
                   [&](const set_page& page) { out = fmt::format_to(out, "set_page {}", page.name); },
                   [&](const request_focus& focus) { out = fmt::format_to(out, "request_focus {}", focus.client); },
                   [&](const release_focus& focus) { out = fmt::format_to(out, "release_focus {}", focus.client); },
                   [&](const follow_genericdaw_focus& focus) {
                       out = fmt::format_to(out, "follow_genericdaw_focus {}", focus.identifier);
                   },
                   [&](const set_plugin_identifier& plugin) {
                       out = fmt::format_to(out, "set_plugin_identifier {} {}", plugin.client,
                                            plugin.identifier.value_or("none"));
                   },
                   [&](const request_instance_focus& focus) {
                       // Both branches have to be string_views for the conditional to have one
                       // type.
                       out = fmt::format_to(out, "request_instance_focus {}",
                                            focus.page ? focus.page->view() : std::string_view("none"));
                   },
                   [&](const set_tempo& tempo) { out = fmt::format_to(out, "set_tempo {}", tempo.tempo); },
                   [&](const request_daw_parameter_page&) { out = fmt::format_to(out, "request_daw_parameter_page"); }},
               action);
    return out;
}
