import QtQuick
import TarnCore 1.0

// Shown to a new owner: the serial number to register in Portavo and where
// the setup instructions are.
Item {
    id: welcome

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
            color: "#ededed"
            font.family: "Roboto"
            font.styleName: "Regular"
            font.pixelSize: 48
            text: "Welcome! Add your serial in Portavo."
        }

        Row {
            spacing: 12

            Text {
                color: "#ededed"
                font.family: "Roboto"
                font.styleName: "Light"
                font.pixelSize: 36
                text: "Get full setup instructions at"
            }

            Text {
                color: "#ededed"
                font.family: "Roboto"
                font.styleName: "Medium"
                font.pixelSize: 36
                text: "varquist.com/setup"
            }
        }
    }
}
