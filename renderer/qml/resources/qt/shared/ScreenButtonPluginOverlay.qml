import QtQuick
import TarnCore 1.0

// The small pictures over a plug-in button: the kind at the left, whether
// it can be expanded or collapsed at the right.
Item {
    id: root

    required property SingleScreenButton buttonModel

    readonly property int icon: buttonModel ? buttonModel.icon : SingleScreenButton.None
    readonly property bool buttonVisible: buttonModel ? buttonModel.visible : false
    readonly property string images: "qrc:/qt/qml/TarnCore/resources/qt/images/"

    width: 159
    height: 20

    Image {
        objectName: "leftPicture"
        anchors.left: parent.left
        anchors.top: parent.top
        visible: root.buttonVisible && root.icon !== SingleScreenButton.None
        source: {
            switch (root.icon) {
            case SingleScreenButton.Container:
            case SingleScreenButton.Container_Expandable:
            case SingleScreenButton.Container_Collapsible:
                return root.images + "parentRack.webp"
            case SingleScreenButton.VTS:
            case SingleScreenButton.VTS_Editable:
                return root.images + "VTS.webp"
            }
            return ""
        }
    }

    Image {
        objectName: "rightPicture"
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.top: parent.top
        visible: root.buttonVisible && source != ""
        source: {
            switch (root.icon) {
            case SingleScreenButton.Container_Expandable:
            case SingleScreenButton.VTS_Editable:
                return root.images + "headerButtonPlus.webp"
            case SingleScreenButton.Container_Collapsible:
                return root.images + "headerButtonMinus.webp"
            }
            return ""
        }
    }
}
