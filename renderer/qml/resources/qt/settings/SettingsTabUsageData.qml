import QtQuick
import TarnCore 1.0

// The Usage Data tab: the question with its two answers over the first
// encoder, the current answer bright, and what the data is for at the right.
Item {
    id: root

    objectName: "settingsTabUsageData"

    required property UsageDataModel model

    // Where the explanation sends the reader for more.
    property string informationAddress: "varquist.com/usage-data"

    readonly property ErpParameter parameter: model ? model.dataTrackingParam : null
    readonly property BaseErpValueModel toggle: parameter ? parameter.value : null
    readonly property bool on: toggle !== null && toggle.on === true

    TarnText {
        anchors.left: question.left
        anchors.bottom: question.top
        bottomPadding: 13
        style: TarnFonts.caps21
        color: Style.emphasisMedium
        text: root.parameter ? root.parameter.sectionName : ""
    }

    TarnText {
        id: question

        objectName: "question"
        anchors.left: answers.left
        anchors.bottom: answers.top
        text: root.parameter ? root.parameter.name : ""
    }

    Row {
        id: answers

        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: 19
        anchors.bottomMargin: Style.parameterValueBottomMargin
        spacing: 8

        TarnText {
            objectName: "offAnswer"
            style: TarnFonts.body28
            color: root.on ? Style.emphasisMedium : Style.emphasisHigh
            text: root.toggle && root.toggle.offString !== undefined ? root.toggle.offString : ""
        }

        TarnText {
            objectName: "onAnswer"
            style: TarnFonts.body28
            color: root.on ? Style.emphasisHigh : Style.emphasisMedium
            text: root.toggle && root.toggle.onString !== undefined ? root.toggle.onString : ""
        }
    }

    TarnText {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 13
        anchors.bottomMargin: 71
        width: 772
        height: implicitHeight
        style: TarnFonts.body28
        color: Style.emphasisMedium
        wrapMode: Text.WordWrap
        text: ["Tamsor MK3 can track and send information about your",
               "in-product usage only, to help improve our products.",
               "This pseudonymized data is aggregated and collected according to our Privacy Policy, and will not affect",
               "product performance.",
               "For more information visit " + root.informationAddress].join("\n")
    }
}
