pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The app bar of a person or organisation page: "Back", and while the item is shown its favourite
// toggle, "View connections" (when the window has the map) and "More options".
Item {
    id: bar

    required property WindowTheme theme
    // The objectName prefix of the buttons ("person", "organization").
    property string prefix
    property bool itemShown: false
    property bool favorited: false
    property bool connectionsShown: false
    property string backGlyph
    property string favoriteGlyph
    property string favoriteOffGlyph
    property string connectionsGlyph
    property string moreGlyph

    signal backRequested()
    signal favoriteRequested()
    signal connectionsRequested()
    signal menuRequested(real x, real y, real width, real height)

    height: 56

    component BarButton: Pressable {
        id: button

        property string glyph
        property color glyphColor: bar.theme.inkSecondary

        theme: bar.theme
        width: 40
        height: 40
        borderRadius: 10
        hoverColor: bar.theme.surfaceSunken
        tooltip: button.label

        Text {
            width: 40
            height: 40
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: button.glyph
            textFormat: Text.PlainText
            color: button.glyphColor
            font.family: bar.theme.iconFontFamily
            font.pixelSize: 20
        }
    }

    BarButton {
        objectName: bar.prefix + "Back"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        glyph: bar.backGlyph
        label: "Back"
        onActivated: bar.backRequested()
    }
    Row {
        x: bar.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        visible: bar.itemShown

        BarButton {
            objectName: bar.prefix + "Favorite"
            glyph: bar.favorited ? bar.favoriteGlyph : bar.favoriteOffGlyph
            glyphColor: bar.favorited ? bar.theme.warning : bar.theme.inkSecondary
            label: bar.favorited ? "Remove from favorites" : "Add to favorites"
            onActivated: bar.favoriteRequested()
        }
        BarButton {
            objectName: bar.prefix + "ViewConnections"
            visible: bar.connectionsShown
            glyph: bar.connectionsGlyph
            label: "View connections"
            onActivated: bar.connectionsRequested()
        }
        BarButton {
            id: more

            objectName: bar.prefix + "PageMore"
            glyph: bar.moreGlyph
            label: "More options"
            onActivated: {
                const at = more.mapToItem(null, 0, 0)
                bar.menuRequested(at.x, at.y, more.width, more.height)
            }
        }
    }
}
