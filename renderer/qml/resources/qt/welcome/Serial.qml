import QtQuick
import TarnCore 1.0

// The keyboard's serial number in five boxes, one group each; "12345" in
// every box while there is no device information.
Row {
    id: serial

    required property DeviceInfoModel deviceInfo
    property int sections: 5

    spacing: 16

    Repeater {
        model: serial.sections

        Rectangle {
            required property int index

            width: 160
            height: 64
            radius: 8
            color: Style.surface03
            border.width: 1

            Text {
                anchors.centerIn: parent
                color: Style.emphasisHigh
                font.family: TarnFonts.body32.family
                font.styleName: TarnFonts.body32.styleName
                font.pixelSize: TarnFonts.body32.size
                text: {
                    if (!serial.deviceInfo)
                        return "12345";
                    const parts = serial.deviceInfo.hardwareSerialComponents;
                    return index < parts.length ? parts[index] : "";
                }
            }
        }
    }
}
