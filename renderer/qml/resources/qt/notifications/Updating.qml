import QtQuick
import TarnCore 1.0

// The update screen: an animated download arrow, the headline and the
// warning not to switch off, on their own without any view model.
Item {
    anchors.fill: parent
    anchors.leftMargin: 64
    anchors.rightMargin: 64
    anchors.bottomMargin: 64

    AnimatedSprite {
        id: animation

        anchors.left: parent.left
        anchors.bottom: message.top
        anchors.bottomMargin: 14
        width: 64
        height: 64
        source: "../images/downloadLAnimation.webp"
        frameWidth: 64
        frameHeight: 64
        frameCount: 3
        frameDuration: 500
        interpolate: false
        loops: AnimatedSprite.Infinite
    }

    Text {
        anchors.left: animation.right
        anchors.leftMargin: 14
        anchors.verticalCenter: animation.verticalCenter
        color: Style.emphasisHigh
        font.family: TarnFonts.body48.family
        font.styleName: TarnFonts.body48.styleName
        font.pixelSize: TarnFonts.body48.size
        text: "Updating..."
    }

    Text {
        id: message

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: Style.emphasisHigh
        font.family: TarnFonts.body36.family
        font.styleName: TarnFonts.body36.styleName
        font.pixelSize: TarnFonts.body36.size
        wrapMode: Text.WordWrap
        text: "Do not disconnect the power supply or turn off keyboard."
    }
}
