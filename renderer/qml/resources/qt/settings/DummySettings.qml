import QtQuick

// The place of a settings tab that draws nothing of its own: it fills the
// page so that the page's layout stays as with any other tab.
Item {
    objectName: "dummySettings"
}
