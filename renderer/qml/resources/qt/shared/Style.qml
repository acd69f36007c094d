pragma Singleton
import QtQuick

// Colours and layout constants of every page, in pixels of the 1280 x 480
// screen.
QtObject {
    // Text emphasis
    readonly property color emphasisLow: "#323232"
    readonly property color emphasisMedium: "#7c7c7c"
    readonly property color emphasisHigh: "#ededed"

    // Surfaces, darkest first
    readonly property color surface00: "#000000"
    readonly property color surface01: "#121212"
    readonly property color surface02: "#181818"
    readonly property color surface03: "#212121"
    readonly property color surface04: "#2f2f2f"
    readonly property color surface05: "#5b5b5b"
    readonly property color surface06: "#ffffff"

    readonly property real translucency00: 0.12
    readonly property real translucency01: 0.7

    // Accents
    readonly property color red: "#fb413e"
    readonly property color orange: "#fa7242"
    readonly property color lightorange: "#f79525"
    readonly property color yellow: "#fbd91a"
    readonly property color lightyellow: "#fafa19"
    readonly property color lime: "#a1fb1a"
    readonly property color green: "#52fa52"
    readonly property color mint: "#19e5a0"
    readonly property color turquoise: "#19e5e6"
    readonly property color cyan: "#1acafa"
    readonly property color blue: "#4d92fb"
    readonly property color plum: "#8270fa"
    readonly property color violet: "#b26cfa"
    readonly property color purple: "#da5dfa"
    readonly property color magenta: "#fa51eb"
    readonly property color fuchsia: "#fb477e"
    // Lit button indicators
    readonly property color tkcyan: "#18CEFF"

    // The columns under the eight encoders
    readonly property int columnWidth8Colums: 159
    readonly property int columnWidth4Colums: 318
    readonly property int columnPadding: 4

    // Encoder parameter cells
    readonly property int parameterHeight: 142
    readonly property int parameterWidth: 159
    readonly property int parameterWidthWide: 318
    readonly property int parameterTextLeftMargin: 16
    readonly property int parameterNameTopMargin: 13
    readonly property int parameterValueTopMargin: 0
    readonly property int parameterSolidIndicatorTopMargin: 15
    readonly property int parameterNameBottomMargin: 71
    readonly property int parameterValueBottomMargin: 38

    // Settings values
    readonly property int settingsValueTextHeight: 282
    readonly property int settingsValueTextHeightLargeControls: 212

    // Display-button header
    readonly property int buttonHeaderHeight: 48
    readonly property int buttonHeaderVerticalMargin: 6

    readonly property int headlineTopMargin: buttonHeaderHeight + buttonHeaderVerticalMargin
    readonly property int contentTopMargin: headlineTopMargin + 30
    readonly property int infoBarTopMargin: headlineTopMargin + buttonHeaderVerticalMargin
}
