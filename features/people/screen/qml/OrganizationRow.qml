pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls

// One organisation: its logo tile (the logo, else its icon or initials on its colour), name and
// website, the people chip and "More options" while the pointer is over the row. Click, Enter or
// Space opens it; the menu comes from the button, a secondary click or the context-menu keys;
// Delete deletes it.
HoverListRow {
    id: row

    property string name: ""
    property string subtitle: ""
    property string initials: ""
    property color tint: "grey"
    property string iconGlyph: ""
    property string logoUrl: ""
    property string countText: ""
    property string moreGlyph: ""

    signal openRequested()
    signal menuRequested(real x, real y, real width, real height)

    height: 64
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

    RemoteImageWithFallback {
        id: logo

        x: 20
        y: (row.height - height) / 2
        side: 40
        radius: 10
        source: row.logoUrl

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.2)

            Text {
                anchors.centerIn: parent
                text: row.iconGlyph.length > 0 ? row.iconGlyph : row.initials
                textFormat: Text.PlainText
                color: row.iconGlyph.length > 0 ? row.tint : row.theme.ink
                font.family: row.iconGlyph.length > 0 ? row.theme.iconFontFamily : row.theme.textFont("caption").family
                font.pixelSize: row.iconGlyph.length > 0 ? 20 : 14
                font.weight: Font.Bold
            }
        }
    }

    Column {
        x: logo.x + logo.width + 14
        width: chip.x - x - 8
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

    Rectangle {
        id: chip

        objectName: "organizationPeopleCount"
        visible: row.countText.length > 0
        x: more.x - (visible ? width + 8 : 0)
        y: (row.height - height) / 2
        width: visible ? countLabel.implicitWidth + 16 : 0
        height: 22
        radius: 11
        color: Qt.rgba(row.theme.inkSecondary.r, row.theme.inkSecondary.g, row.theme.inkSecondary.b, 0.12)
        Accessible.name: row.countText

        Text {
            id: countLabel

            anchors.centerIn: parent
            text: row.countText
            textFormat: Text.PlainText
            color: row.theme.inkSecondary
            font.pixelSize: 11
            font.weight: Font.Medium
        }
    }

    Pressable {
        id: more

        objectName: "organizationMore"
        // Not a keyboard stop: the row opens the same menu with the Menu key and Shift+F10.
        activeFocusOnTab: false
        theme: row.theme
        x: row.width - width - 12
        y: (row.height - height) / 2
        width: 32
        height: 32
        borderRadius: 8
        hoverColor: row.theme.surfaceRaised
        label: "More options"
        tooltip: "More options"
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
