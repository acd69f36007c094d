#pragma once

#include "protocol/symbols/client_name.hpp"
#include "vqcore/symbol.hpp"

#include <string_view>

// The names of the on-device clients and the two request names, interned
// once. "daw" asks for the DAW control client and "instance" for the best
// of the agent's instance clients; neither names a registered client.
namespace vq::odr::renderer {

inline client_odr_client_name client_name(std::string_view text)
{
    return client_odr_client_name(vq::symbol(text));
}

struct known_client_names {
    client_odr_client_name genericdaw = client_name("genericdaw");
    client_odr_client_name mackiecontrol = client_name("mackiecontrol");
    client_odr_client_name standalone_midi = client_name("standalone_midi");
    client_odr_client_name midi_templates = client_name("midi_templates");
    client_odr_client_name settings = client_name("settings");
    client_odr_client_name play_assist = client_name("play_assist");
    client_odr_client_name tempo_config = client_name("tempo_config");
    client_odr_client_name notification = client_name("notification");
    client_odr_client_name welcome = client_name("welcome");
    client_odr_client_name daw = client_name("daw");
    client_odr_client_name instance = client_name("instance");
};

inline const known_client_names& client_names()
{
    static const known_client_names known;
    return known;
}

}  // namespace vq::odr::renderer
