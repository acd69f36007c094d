import QtQuick
import TarnCore 1.0

// The notification page: the notification dialog's level icon, headline,
// description and link line at the bottom left. A dialog without a level or
// link (or none at all) shows as information without link.
Item {
    id: page

    required property DialogModel notification

    readonly property int level: notification && notification.level !== undefined ? notification.level : 0
    readonly property string title: notification ? notification.title : ""
    readonly property string description: notification ? notification.description : ""
    readonly property string urlMessage: notification && notification.urlMessage ? notification.urlMessage : ""
    readonly property string url: notification && notification.url ? notification.url : ""

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        leftPadding: 64
        rightPadding: 64
        bottomPadding: 64
        spacing: 4

        Row {
            spacing: 16
            bottomPadding: 8

            Image {
                id: icon

                anchors.verticalCenter: headline.verticalCenter
                visible: false
                sourceSize.width: 64
                sourceSize.height: 64
            }

            Text {
                id: headline

                color: Style.emphasisHigh
                font.family: TarnFonts.body48.family
                font.styleName: TarnFonts.body48.styleName
                font.pixelSize: TarnFonts.body48.size
                text: page.title
            }
        }

        Text {
            width: parent.width - parent.leftPadding - parent.rightPadding
            visible: text !== ""
            color: Style.emphasisHigh
            font.family: TarnFonts.body36.family
            font.styleName: TarnFonts.body36.styleName
            font.pixelSize: TarnFonts.body36.size
            wrapMode: Text.WordWrap
            text: page.description
        }

        Row {
            spacing: 12

            Text {
                visible: text !== ""
                color: Style.emphasisHigh
                font.family: TarnFonts.body36.family
                font.styleName: TarnFonts.body36.styleName
                font.pixelSize: TarnFonts.body36.size
                wrapMode: Text.WordWrap
                text: page.urlMessage
            }

            Text {
                visible: text !== ""
                color: Style.emphasisHigh
                font.family: TarnFonts.link36.family
                font.styleName: TarnFonts.link36.styleName
                font.pixelSize: TarnFonts.link36.size
                text: page.url
            }
        }
    }

    states: [
        State {
            name: "update"
            when: page.level === 1
            PropertyChanges {
                target: icon
                source: "qrc:/qt/qml/TarnCore/resources/qt/images/downloadL.webp"
                visible: true
            }
        },
        State {
            name: "error"
            when: page.level === 2
            PropertyChanges {
                target: icon
                source: "qrc:/qt/qml/TarnCore/resources/qt/images/statusAlertM.webp"
                visible: true
            }
        },
        State {
            name: "success"
            when: page.level === 3
            PropertyChanges {
                target: icon
                source: "qrc:/qt/qml/TarnCore/resources/qt/images/statusCheckmarkFilledM.webp"
                visible: true
            }
        }
    ]
}
