import QtQuick
import TarnCore 1.0

// The eight encoder columns: each parameter's drawing over its encoder, the
// section names where sections begin with a line left of them, and the page
// number while there is more than one page.
Rectangle {
    id: root

    required property ErpRowModel parameterModel
    required property ErpTouchStateViewModel touchState
    property color dialColor: Style.surface06
    property bool gradientElide: false
    property bool displayNamesScrolling: false

    readonly property var parameters: parameterModel
                                      ? [parameterModel.erp0, parameterModel.erp1, parameterModel.erp2,
                                         parameterModel.erp3, parameterModel.erp4, parameterModel.erp5,
                                         parameterModel.erp6, parameterModel.erp7]
                                      : [null, null, null, null, null, null, null, null]
    readonly property var sectionNames: parameters.map(parameter => parameter ? parameter.sectionName : "")
    // The name each section compares with: the one before it, or past a
    // blank one the name that one compared with, so that blank names do not
    // break a run.
    readonly property var previousSectionNames: {
        const previous = [""]
        for (let index = 1; index < 8; ++index) {
            const before = sectionNames[index - 1]
            previous.push(before.trim() === "" ? previous[index - 1] : before)
        }
        return previous
    }

    function touchedAt(index) {
        if (!touchState)
            return false
        switch (index) {
        case 0: return touchState.erp0Touched
        case 1: return touchState.erp1Touched
        case 2: return touchState.erp2Touched
        case 3: return touchState.erp3Touched
        case 4: return touchState.erp4Touched
        case 5: return touchState.erp5Touched
        case 6: return touchState.erp6Touched
        case 7: return touchState.erp7Touched
        }
        return false
    }

    width: 1280
    height: 208
    color: "black"

    Repeater {
        model: 8

        ParameterSection {
            id: section

            required property int index
            readonly property ErpParameter parameter: root.parameters[index]

            objectName: "section" + index
            x: 160 * index
            width: 159
            height: root.height
            sectionName: root.sectionNames[index]
            previousSectionName: root.previousSectionNames[index]
            notEmptyParameter: parameter ? parameter.visible : false

            // The line left of columns 1 to 7, in the pixel between the columns.
            ParameterSectionDivider {
                x: -1
                height: section.height
                visible: section.index > 0
                sectionVisible: section.sectionVisible
            }
        }
    }

    Repeater {
        model: 8

        Parameter {
            required property int index

            objectName: "parameter" + index
            x: 160 * index
            height: root.height
            param: root.parameters[index]
            touched: root.touchedAt(index)
            dialColor: root.dialColor
            gradientElide: root.gradientElide
            displayNameScrolling: root.displayNamesScrolling
        }
    }

    PageNumber {
        objectName: "pageNumber"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 10
        anchors.rightMargin: 20
        // Only above one page, and not for a current page outside them.
        visible: root.parameterModel ? root.parameterModel.numPages > 1 && root.parameterModel.currentPage >= 0
                                       && root.parameterModel.currentPage < root.parameterModel.numPages
                                     : false
        currentPage: root.parameterModel ? root.parameterModel.currentPage + 1 : 0
        numberOfPages: root.parameterModel ? root.parameterModel.numPages : 0
    }
}
