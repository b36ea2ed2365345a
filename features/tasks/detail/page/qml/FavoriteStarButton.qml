import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// The page's favourite star: filled in the warning tone while the task is a favourite, an outline
// otherwise; the old star fades out as the new one fades in (200 ms). Each star keeps the value it
// was made for, so the one leaving still shows what was.
// Not "ComponentBehavior: Bound": the switcher makes the star in its own context, which Qt 6.4
// refuses for a bound component.
Pressable {
    id: button

    property bool favorite: false

    width: 32
    height: 32
    borderRadius: 8
    hoverColor: button.theme.surfaceSunken
    Accessible.checkable: true
    Accessible.checked: button.favorite

    ValueChangeSwitcher {
        id: switcher

        objectName: "favoriteStarSwitcher"
        width: 32
        height: 32
        theme: button.theme
        value: button.favorite
        duration: 200
        // qmllint disable unqualified
        delegate: Component {
            Text {
                id: star

                property bool filled: false

                objectName: "favoriteStar"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: star.filled ? "\ue838" : "\ue83a"
                textFormat: Text.PlainText
                font.family: button.theme.iconFontFamily
                font.pixelSize: 20
                color: star.filled ? button.theme.warning : button.theme.inkSecondary
                Component.onCompleted: star.filled = switcher.value
            }
        }
        // qmllint enable unqualified
    }
}
