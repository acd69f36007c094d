import QtQuick
import TarnCore 1.0

// The page on which the user types a name: what is being named, the text so
// far with a cursor after it, why it cannot be saved, and the on-screen
// keyboard with its focused key highlighted.
Item {
    id: root

    required property TextInputViewModel model
    required property JoycoderKeyboardViewModel keyboardModel

    readonly property string input: model ? model.input : ""
    readonly property string errorMessage: errorText(model ? model.error : TextInputViewModel.NoError)

    // The error line's text by the model's error value; unknown values show none.
    function errorText(error) {
        switch (error) {
        case TextInputViewModel.InputTooLong:
            return "Enter a shorter name"
        case TextInputViewModel.InputEmpty:
            return "Enter a name"
        case TextInputViewModel.InputNotAvailable:
            return "Name not available"
        }
        return ""
    }

    width: 1280
    height: 480

    TarnText {
        objectName: "context"
        y: 60
        width: parent.width
        height: 56
        leftPadding: 32
        rightPadding: 20
        bottomPadding: 2
        verticalAlignment: Text.AlignVCenter
        style: TarnFonts.body21
        text: root.model ? root.model.context : ""
    }

    TarnText {
        objectName: "error"
        y: 198
        width: parent.width
        height: 56
        leftPadding: 32
        rightPadding: 20
        bottomPadding: 2
        verticalAlignment: Text.AlignVCenter
        style: TarnFonts.body21
        text: root.errorMessage
    }

    TarnText {
        id: inputText
        objectName: "input"
        y: 60
        width: parent.width
        height: 192
        topPadding: 56
        bottomPadding: 56
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        style: TarnFonts.body48
        text: root.input
    }

    // An empty input is measured as "|", so that the cursor stands where the
    // first character will.
    TextMetrics {
        id: measured
        font: inputText.font
        text: root.input !== "" ? root.input : "|"
    }

    Rectangle {
        objectName: "cursor"
        x: (inputText.width + measured.advanceWidth) / 2
        y: (192 - height) / 2 + 56
        width: 1
        height: measured.height
        color: Style.emphasisHigh
    }

    Flow {
        objectName: "keyboard"
        x: 16
        y: 256
        width: 1248
        height: 192

        Repeater {
            model: root.keyboardModel

            // The roles by name: the cell's own focus flag is not the key's.
            Item {
                objectName: "key" + index
                width: 48
                height: 48

                Rectangle {
                    anchors.fill: parent
                    visible: model.focus
                    radius: 4
                    color: Style.surface04
                }

                TarnText {
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: model.character
                }
            }
        }
    }
}
