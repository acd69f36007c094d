import QtQuick

// A heavy page: compiled in the background the first time it is shown or
// once its delay after start has passed, whichever comes first; then kept
// and only hidden.
Loader {
    id: loader

    required property Component component
    required property int page
    required property int activePage
    property bool deferredLoadExpired: false
    property alias instantiationDelay: delay.interval

    asynchronous: true
    visible: activePage === page
    active: visible || deferredLoadExpired
    sourceComponent: component

    Timer {
        id: delay

        interval: 200
        running: true
        onTriggered: loader.deferredLoadExpired = true
    }
}
