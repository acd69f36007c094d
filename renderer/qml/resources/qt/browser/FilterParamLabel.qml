import QtQuick
import TarnCore 1.0

// A filter encoder's label: its value, or its name while it has none.
FilterLabel {
    id: root

    required property ErpParameter param

    readonly property string valueString: param && param.value ? param.value.valueString : ""

    text: valueString !== "" ? valueString : (param ? param.name : "")
    filterEnabled: param ? param.enabled : false
}
