import QtQuick
import TarnCore 1.0

// One found sound: its name right-aligned and cropped, the keyboard or multi
// mark before it and the favourite star at the right.
Item {
    id: root

    required property SoundResult result
    property bool selected: false

    readonly property bool isFavorite: result ? result.isFavorite : false
    readonly property int iconType: result ? result.iconType : SoundResult.None

    height: 40

    // Cropped once the row is laid out, not for each property set while it is
    // made, and only while its list lets it.
    property bool cropping: true
    property bool completed: false
    Component.onCompleted: completed = true

    TarnIcon {
        id: favourite
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        selected: true
        visible: root.isFavorite || root.selected
        icon: root.isFavorite ? TarnIcons.favorOn : TarnIcons.favorOff
    }

    Item {
        id: area
        anchors.left: parent.left
        anchors.right: favourite.left
        anchors.rightMargin: 8
        height: parent.height

        FastTarnText {
            id: name
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            textStyle: TarnFonts.body21
            text: root.completed && root.cropping
                  ? StringCropper.cropString(root.result ? root.result.name : "", font,
                                             area.width - (kind.visible ? kind.width + 8 : 0))
                  : ""
        }

        TarnIcon {
            id: kind
            anchors.right: name.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            selected: true
            visible: root.iconType !== SoundResult.None
            icon: root.iconType === SoundResult.Keyboard ? TarnIcons.piano : TarnIcons.mute
        }
    }
}
