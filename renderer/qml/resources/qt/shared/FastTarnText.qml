import QtQuick
import TarnCore 1.0

// A bare text in one of the named text styles, for texts that need no cropping.
Text {
    property TextStyle textStyle: TarnFonts.body28

    color: Style.emphasisHigh
    font.family: textStyle ? textStyle.family : ""
    font.styleName: textStyle ? textStyle.styleName : ""
    font.pixelSize: textStyle && textStyle.size > 0 ? textStyle.size : 28
    font.capitalization: textStyle ? textStyle.capitalization : Font.MixedCase
}
