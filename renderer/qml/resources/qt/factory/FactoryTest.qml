import QtQuick
import TarnCore 1.0

// The factory's self-test screen: the whole screen in the test colour, the
// self-test result in white at the top left.
Rectangle {
    id: factoryTest

    required property FactoryTestModel model

    color: model ? model.color : "black"

    Text {
        color: "white"
        text: factoryTest.model ? factoryTest.model.selfTestResult : ""
    }
}
