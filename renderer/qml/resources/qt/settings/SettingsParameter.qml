import QtQuick
import TarnCore 1.0

// One encoder's setting: its section name, its name and its value; while the
// encoder is touched a bar or dots show where the value stands. Values of
// fewer than 50 steps, and toggles, show dots or a stepped bar; the others a
// continuous bar.
Item {
    id: root

    required property ErpParameter parameter
    property string sectionName: ""
    property bool overdraw: false
    property bool touched: false
    property bool wide: false
    property bool crop: false
    property bool enabled: parameter ? parameter.enabled : true

    readonly property BaseErpValueModel valueData: parameter ? parameter.value : null
    readonly property int style: valueData ? valueData.parameterStyle : BaseErpValueModel.String
    readonly property bool toggle: style === BaseErpValueModel.Toggle
    readonly property int numValues: valueData && valueData.numValues !== undefined ? valueData.numValues : 0
    readonly property bool discrete: toggle || (valueData !== null && valueData.numValues !== undefined
                                                && valueData.numValues < 50)
    readonly property bool hasIndicator: valueData !== null && style !== BaseErpValueModel.String
    readonly property bool showValueIndicator: touched && hasIndicator
    readonly property string valueString: valueData ? valueData.valueString : ""
    readonly property color valueColor: enabled ? Style.emphasisHigh : Style.emphasisMedium

    width: wide ? Style.parameterWidthWide : Style.parameterWidth
    height: Style.parameterHeight
    visible: parameter ? parameter.visible : false

    TarnText {
        id: section

        objectName: "sectionName"
        x: Style.parameterTextLeftMargin
        width: root.width - 2 * Style.parameterTextLeftMargin
        style: TarnFonts.caps21
        color: Style.emphasisMedium
        text: root.sectionName
    }

    TarnText {
        id: name

        x: Style.parameterTextLeftMargin
        width: root.width - 2 * Style.parameterTextLeftMargin
        anchors.top: section.bottom
        anchors.topMargin: Style.parameterNameTopMargin
        text: root.parameter ? root.parameter.name : ""
    }

    Item {
        id: value

        x: Style.parameterTextLeftMargin
        width: root.width - 2 * Style.parameterTextLeftMargin
        height: croppedValue.implicitHeight
        anchors.top: name.bottom

        TarnText {
            id: croppedValue

            objectName: "value"
            visible: root.crop
            anchors.fill: parent
            style: TarnFonts.body28
            color: root.valueColor
            elide: true
            text: root.valueString
        }

        ScrollingText {
            objectName: "value"
            visible: !root.crop
            anchors.fill: parent
            style: TarnFonts.body28
            color: root.valueColor
            horizontalAlignment: Text.AlignLeft
            backgroundColor: Style.surface00
            backgroundColorActive: Style.surface00
            startPauseDuration: 200
            endPauseDuration: 800
            scrollingActive: root.touched && visible
            text: root.valueString
        }
    }

    DiscreteValueParameterIndicator {
        objectName: "discreteIndicator"
        visible: root.showValueIndicator && root.discrete
        anchors.top: value.bottom
        anchors.topMargin: Style.parameterSolidIndicatorTopMargin
        width: Style.parameterWidth
        bipolar: root.toggle ? false : (root.valueData && root.valueData.bipolar === true)
        numValues: root.toggle ? 2 : root.numValues
        valueIndex: root.toggle ? (root.valueData.on ? 1 : 0)
                                : (root.valueData && root.valueData.value !== undefined ? root.valueData.value : 0)
        overdraw: root.overdraw
    }

    // A continuous value without steps of its own runs from 0 to 1.
    ContinuousValueIndicator {
        objectName: "continuousIndicator"
        visible: root.showValueIndicator && !root.discrete
        anchors.top: value.bottom
        anchors.topMargin: Style.parameterSolidIndicatorTopMargin
        x: Style.parameterTextLeftMargin
        bipolar: root.valueData !== null && root.valueData.bipolar === true
        value: root.valueData && root.valueData.value !== undefined ? root.valueData.value : 0
        valueRange: [0, root.valueData && root.valueData.numValues !== undefined ? root.valueData.numValues : 1]
    }
}
