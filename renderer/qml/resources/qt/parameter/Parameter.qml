import QtQuick
import TarnCore 1.0

// One encoder's column: the parameter's name and value, drawn by its style
// (a dial, a power button, an icon, a list, a bar or dots), with another look
// while the encoder is touched. Every drawing is made once and shown by the
// state; a value model that lacks a property draws with its default.
Item {
    id: root

    required property ErpParameter param
    required property bool touched
    property color dialColor: Style.surface06
    property bool displayNameScrolling: false
    property bool gradientElide: false
    property bool elide: true

    readonly property BaseErpValueModel value: param ? param.value : null
    readonly property bool notEmptyParameter: param ? param.visible : false

    // The value model's properties, with their defaults when it lacks them.
    readonly property int parameterStyle: value ? value.parameterStyle : BaseErpValueModel.String
    readonly property string valueString: value && value.valueString !== undefined ? value.valueString : ""
    readonly property bool bipolar: value ? value.bipolar === true : false
    readonly property real modelValue: value && typeof value.value === "number" ? value.value : 0
    readonly property int numValues: value && typeof value.numValues === "number" ? value.numValues : 0
    readonly property var items: value && value.items !== undefined ? value.items : []
    readonly property bool on: value ? value.on === true : false
    readonly property url icon: value && typeof value.icon === "string" ? value.icon : ""

    // The first state whose condition holds.
    readonly property string look: {
        if (!notEmptyParameter)
            return "notParameter"
        switch (parameterStyle) {
        case BaseErpValueModel.Knob:
            return touched ? "knobTouched" : "knob"
        case BaseErpValueModel.Value:
            return touched ? "value" : ""
        case BaseErpValueModel.Discrete:
            return touched ? "discrete" : ""
        case BaseErpValueModel.DiscreteSlider:
            return "discreteSlider"
        case BaseErpValueModel.Toggle:
            return touched ? "toggle" : ""
        case BaseErpValueModel.Power:
            return "power"
        case BaseErpValueModel.Menu:
            return "menu"
        case BaseErpValueModel.Icon:
            return "tempoSync"
        }
        return ""
    }
    readonly property bool iconLoaded: iconItem.imageStatus === Image.Ready

    width: 160

    TransitioningText {
        id: nameLine
        objectName: "nameLine"
        y: 42
        width: parent.width
        textWidth: parent.width - 16
        visible: root.look !== "notParameter"
        elide: true
        gradientElide: root.gradientElide
        useScrolling: root.displayNameScrolling && root.visible
        showHiddenValue: root.look === "knobTouched"
        mainText: root.param ? root.param.name : ""
        hiddenText: root.valueString
    }

    TarnText {
        objectName: "valueText"
        anchors.top: nameLine.bottom
        anchors.topMargin: 46
        x: 8
        width: parent.width - 16
        height: 48
        visible: {
            switch (root.look) {
            case "notParameter":
            case "knob":
            case "knobTouched":
            case "power":
            case "tempoSync":
                return false
            case "menu":
                return !root.touched && !root.iconLoaded
            }
            return true
        }
        style: TarnFonts.body40
        color: root.dialColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: root.elide
        text: root.valueString
    }

    Dial {
        objectName: "dial"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: 96
        height: 96
        visible: root.look === "knob" || root.look === "knobTouched"
        thickness: 4
        color: root.dialColor
        bipolar: root.bipolar
        position: root.modelValue
    }

    PowerButtonParameter {
        objectName: "powerButton"
        anchors.top: nameLine.bottom
        anchors.topMargin: 22
        width: parent.width
        height: 96
        visible: root.look === "power"
        onColor: root.dialColor
        on: root.on
    }

    ValueParameterIndicator {
        objectName: "continuousBar"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 13
        x: 15
        width: parent.width - 30
        visible: root.look === "value" || (root.look === "discreteSlider" && root.touched)
        bipolar: root.bipolar
        value: root.look === "discreteSlider" ? root.modelValue / (root.numValues === 0 ? 1 : root.numValues)
                                              : root.modelValue
    }

    ListParameter {
        objectName: "itemList"
        anchors.top: nameLine.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        x: 8
        width: parent.width - 16
        visible: root.look === "menu" && root.touched
        strings: root.items
        currentIndex: root.modelValue
    }

    IconParameter {
        id: iconItem
        objectName: "icon"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.look === "tempoSync" || (root.look === "menu" && !root.touched && root.iconLoaded)
        imageSource: root.icon
        onColor: root.dialColor
        on: root.look === "tempoSync" && root.on
    }

    DiscreteValueParameterIndicator {
        objectName: "discreteBar"
        readonly property bool twoValues: root.look === "toggle" || root.look === "power" || root.look === "tempoSync"

        anchors.bottom: parent.bottom
        anchors.bottomMargin: 11
        width: parent.width
        visible: root.look === "discrete" || root.look === "toggle"
                 || ((root.look === "power" || root.look === "tempoSync") && root.touched)
        bipolar: !twoValues && root.bipolar
        numValues: twoValues ? 2 : root.numValues
        valueIndex: twoValues ? (root.on ? 1 : 0) : root.modelValue
    }
}
