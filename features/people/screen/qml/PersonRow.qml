pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls

// One person: avatar, name and second line, and "More options" while the pointer is over the row.
// Click, Enter or Space opens the person; the menu comes from the button, a secondary click or the
// context-menu keys; Delete deletes at once.
HoverListRow {
    id: row

    property string name: ""
    property string subtitle: ""
    property string initials: ""
    property color avatarColor: "grey"
    property string avatarUrl: ""
    property string spokenLabel: ""
    property string moreLabel: ""
    property string moreGlyph: ""
    // Whether the row offers its menu ("More options", a secondary click, the context-menu keys).
    property bool menuShown: true

    signal openRequested()
    signal menuRequested(real x, real y, real width, real height)

    height: 64
    semanticLabel: row.spokenLabel
    Accessible.role: Accessible.ListItem

    // The shared row's hover and press shading, taps and menu requests (secondary click, the
    // context-menu keys, a long press).
    onTapped: {
        row.forceActiveFocus()
        row.openRequested()
    }
    onContextMenuRequested: position => row.menuRequested(position.x, position.y, 0, 0)
    onSecondaryAction: {
        const at = row.mapToItem(null, 0, 0)
        row.menuRequested(at.x, at.y, row.width, row.height)
    }

    PersonAvatar {
        id: avatar

        x: 20
        y: (row.height - avatar.height) / 2
        theme: row.theme
        size: 40
        initials: row.initials
        tint: row.avatarColor
        source: row.avatarUrl
    }

    Column {
        x: avatar.x + avatar.width + 14
        width: row.width - x - 60
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        y: (row.height - height) / 2
        spacing: 2

        Text {
            width: parent.width
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: row.theme.ink
            font: row.theme.textFont("rowTitle", { weight: Font.Medium })
        }
        Text {
            width: parent.width
            visible: row.subtitle.length > 0
            text: row.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: row.theme.inkSecondary
            font: row.theme.textFont("caption")
        }
    }

    Pressable {
        id: more

        objectName: "personMore"
        // Not a keyboard stop: the row opens the same menu with the Menu key and Shift+F10.
        activeFocusOnTab: false
        visible: row.menuShown
        theme: row.theme
        x: row.width - width - 12
        y: (row.height - height) / 2
        width: 32
        height: 32
        borderRadius: 8
        hoverColor: row.theme.surfaceRaised
        label: row.moreLabel
        tooltip: row.moreLabel
        opacity: row.hovered || more.hovered || row.activeFocus ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
        onActivated: {
            const at = row.mapToItem(null, 0, 0)
            row.menuRequested(at.x, at.y, row.width, row.height)
        }

        Text {
            width: 32
            height: 32
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: row.moreGlyph
            textFormat: Text.PlainText
            color: row.theme.inkSecondary
            font.family: row.theme.iconFontFamily
            font.pixelSize: 18
        }
    }
}
