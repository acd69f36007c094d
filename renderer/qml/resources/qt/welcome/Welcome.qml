import QtQuick
import TarnCore 1.0

// Shown to a new owner: the serial number to register in Portavo and where
// the setup instructions are.
Item {
    id: welcome

    objectName: "welcome"

    required property DeviceInfoModel deviceInfo

    Serial {
        anchors.top: parent.top
        anchors.left: parent.left
        deviceInfo: welcome.deviceInfo
    }

    Column {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        spacing: 16

        Text {
            color: Style.emphasisHigh
            font.family: TarnFonts.body48.family
            font.styleName: TarnFonts.body48.styleName
            font.pixelSize: TarnFonts.body48.size
            text: "Welcome! Add your serial in Portavo."
        }

        Row {
            spacing: 12

            Text {
                color: Style.emphasisHigh
                font.family: TarnFonts.body36.family
                font.styleName: TarnFonts.body36.styleName
                font.pixelSize: TarnFonts.body36.size
                text: "Get full setup instructions at"
            }

            Text {
                color: Style.emphasisHigh
                font.family: TarnFonts.link36.family
                font.styleName: TarnFonts.link36.styleName
                font.pixelSize: TarnFonts.link36.size
                text: "varquist.com/setup"
            }
        }
    }
}
