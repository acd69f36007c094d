import QtQuick

// A page used rarely: created the first time it is shown, then kept and only
// hidden. `active` is assigned, not bound: a binding on loadCompleted would
// form a loop.
Loader {
    id: loader

    required property Component component
    required property int page
    required property int activePage
    property bool loadCompleted: false

    visible: activePage === page
    active: false
    sourceComponent: component

    function updateActive() {
        active = loadCompleted || visible;
    }

    onLoaded: loadCompleted = true
    onLoadCompletedChanged: updateActive()
    onVisibleChanged: updateActive()
    Component.onCompleted: updateActive()
}
