#pragma once

#include <QMetaObject>
#include <QObject>

#include <vector>

namespace vq::odr::renderer {

// Ends every connection of the list and empties it.
inline void disconnectEach(std::vector<QMetaObject::Connection>& connections)
{
    for (const auto& connection : connections) {
        QObject::disconnect(connection);
    }
    connections.clear();
}

}  // namespace vq::odr::renderer
