pragma Singleton
import QtQuick
import TarnCore 1.0

// The font files of the resources and the named text styles. The families
// are the names of the loaded faces; the other loaders make their styles
// available under the same families.
QtObject {
    id: fonts

    readonly property FontLoader robotoLoader: FontLoader {
        source: "qrc:/qt/qml/TarnCore/resources/qt/fonts/Roboto-Regular.ttf"
    }
    readonly property FontLoader robotoLightLoader: FontLoader {
        source: "qrc:/qt/qml/TarnCore/resources/qt/fonts/Roboto-Light.ttf"
    }
    readonly property FontLoader robotoMediumLoader: FontLoader {
        source: "qrc:/qt/qml/TarnCore/resources/qt/fonts/Roboto-Medium.ttf"
    }
    readonly property FontLoader robotoBoldItalicLoader: FontLoader {
        source: "qrc:/qt/qml/TarnCore/resources/qt/fonts/Roboto-BoldItalic.ttf"
    }
    readonly property FontLoader robotoMonoLoader: FontLoader {
        source: "qrc:/qt/qml/TarnCore/resources/qt/fonts/RobotoMono-Regular.ttf"
    }
    readonly property FontLoader robotoMonoLightLoader: FontLoader {
        source: "qrc:/qt/qml/TarnCore/resources/qt/fonts/RobotoMono-Light.ttf"
    }
    readonly property FontLoader robotoMonoNumLoader: FontLoader {
        source: "qrc:/qt/qml/TarnCore/resources/qt/fonts/RobotoMonoMK3-Regular.ttf"
    }
    readonly property FontLoader robotoMonoNumLightLoader: FontLoader {
        source: "qrc:/qt/qml/TarnCore/resources/qt/fonts/RobotoMonoMK3-Light.ttf"
    }
    readonly property FontLoader museoModernoLoader: FontLoader {
        source: "qrc:/qt/qml/TarnCore/resources/qt/fonts/MuseoModerno-Regular.ttf"
    }

    readonly property string roboto: robotoLoader.name
    readonly property string robotoMono: robotoMonoLoader.name
    // The monospaced variant for numbers
    readonly property string robotoMonoNum: robotoMonoNumLoader.name
    readonly property string museoModerno: museoModernoLoader.name

    readonly property TextStyle body14: TextStyle {
        family: fonts.roboto
        styleName: "Regular"
        size: 14
    }
    readonly property TextStyle body18: TextStyle {
        family: fonts.roboto
        styleName: "Regular"
        size: 18
    }
    readonly property TextStyle body21: TextStyle {
        family: fonts.roboto
        styleName: "Regular"
        size: 21
    }
    readonly property TextStyle body28: TextStyle {
        family: fonts.roboto
        styleName: "Regular"
        size: 28
    }
    readonly property TextStyle body32: TextStyle {
        family: fonts.roboto
        styleName: "Regular"
        size: 32
    }
    readonly property TextStyle body36: TextStyle {
        family: fonts.roboto
        styleName: "Light"
        size: 36
    }
    readonly property TextStyle body40: TextStyle {
        family: fonts.roboto
        styleName: "Light"
        size: 40
    }
    readonly property TextStyle body48: TextStyle {
        family: fonts.roboto
        styleName: "Light"
        size: 48
    }
    readonly property TextStyle body48Bold: TextStyle {
        family: fonts.roboto
        styleName: "Regular"
        size: 48
    }
    readonly property TextStyle body64: TextStyle {
        family: fonts.roboto
        styleName: "Light"
        size: 64
    }
    readonly property TextStyle body144: TextStyle {
        family: fonts.roboto
        styleName: "Light"
        size: 144
    }
    readonly property TextStyle caps21: TextStyle {
        family: fonts.roboto
        styleName: "Regular"
        size: 21
        capitalization: Font.AllUppercase
    }
    readonly property TextStyle boldItalic21: TextStyle {
        family: fonts.roboto
        styleName: "Bold Italic"
        size: 21
    }
    readonly property TextStyle link36: TextStyle {
        family: fonts.roboto
        styleName: "Medium"
        size: 36
    }
    readonly property TextStyle mono14: TextStyle {
        family: fonts.robotoMono
        styleName: "Regular"
        size: 14
    }
    readonly property TextStyle mono24: TextStyle {
        family: fonts.robotoMono
        styleName: "Regular"
        size: 24
    }
    readonly property TextStyle mono28: TextStyle {
        family: fonts.robotoMono
        styleName: "Regular"
        size: 28
    }
    readonly property TextStyle mono32: TextStyle {
        family: fonts.robotoMono
        styleName: "Regular"
        size: 32
    }
    readonly property TextStyle mono40: TextStyle {
        family: fonts.robotoMono
        styleName: "Light"
        size: 40
    }
    readonly property TextStyle mono64: TextStyle {
        family: fonts.robotoMono
        styleName: "Light"
        size: 64
    }
    readonly property TextStyle mono144: TextStyle {
        family: fonts.robotoMono
        styleName: "Light"
        size: 144
    }
    readonly property TextStyle monoNum32: TextStyle {
        family: fonts.robotoMonoNum
        styleName: "Light"
        size: 32
    }
    readonly property TextStyle dawPlugin: TextStyle {
        family: fonts.museoModerno
        size: 54
        capitalization: Font.AllUppercase
    }
}
