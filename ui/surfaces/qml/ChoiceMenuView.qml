pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Surfaces
import Quellory.Ui.Theme

// The anchored choice menu's content: an optional title, then one row per item (its icon, its label
// and a check on the selected one; destructive items in the accent colour, muted ones in the muted
// ink, disabled ones dimmed and not choosable). A click closes the overlay with the row's value; so
// do Enter and Space on the focused row. The first choosable row has the keys when the menu opens,
// and Up and Down move between the rows.
Column {
    id: menu

    required property OverlayStack stack
    required property WindowTheme theme
    property int overlayId: 0
    property var content: ({})
    // As a popover the menu draws its own title bar; in a dialog or sheet the frame shows the title.
    readonly property string title: content.surfaceFrame && content.surfaceFrame.frame === "titleBar"
                                    ? (content.surfaceFrame.title ?? "") : ""

    topPadding: 8
    bottomPadding: 8

    Text {
        objectName: "choiceMenuTitle"
        visible: menu.title !== ""
        width: menu.width
        leftPadding: 16
        rightPadding: 8
        bottomPadding: 8
        text: menu.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 2
        wrapMode: Text.Wrap
        font: menu.theme.textFont("panelTitle")
        color: menu.theme.ink
    }

    // The first row that can be chosen: it takes the keys when the menu opens.
    readonly property int firstChoosable: {
        const rows = menu.content.rows ?? [];
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i].divider !== true && rows[i].enabled !== false)
                return i;
        }
        return -1;
    }

    Repeater {
        model: menu.content.rows ?? []

        delegate: Rectangle {
            id: row

            required property var modelData
            required property int index
            readonly property bool divider: modelData.divider === true
            readonly property bool choosable: !row.divider && row.modelData.enabled !== false
            readonly property color ink: modelData.destructive ? menu.theme.accent
                                       : modelData.muted === true ? menu.theme.inkMuted : menu.theme.ink

            objectName: row.divider ? "choiceMenuDivider" : "choiceMenuRow_" + modelData.value
            width: menu.width
            height: row.divider ? 16 : Math.max(44, menu.content.rowHeight ?? 44)
            color: mouse.containsMouse && row.choosable ? menu.theme.hoverOverlay : "transparent"
            // A disabled entry shows dimmed.
            opacity: row.divider || row.choosable ? 1 : 0.4
            enabled: row.choosable
            focus: row.index === menu.firstChoosable
            activeFocusOnTab: row.choosable
            Accessible.role: Accessible.Button
            Accessible.name: modelData.label
            Accessible.selected: modelData.selected
            Accessible.ignored: row.divider
            Keys.onPressed: event => {
                const plain = (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier;
                if (!plain)
                    return;
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                    menu.stack.closeWithValue(menu.overlayId, row.modelData.value);
                    event.accepted = true;
                } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
                    const next = row.nextItemInFocusChain(event.key === Qt.Key_Down);
                    if (next && next.parent === row.parent)
                        next.forceActiveFocus(Qt.TabFocusReason);
                    event.accepted = true;
                }
            }

            // The keyboard focus mark.
            Rectangle {
                anchors.fill: parent
                anchors.margins: 2
                visible: row.activeFocus
                radius: 6
                color: "transparent"
                border.width: 2
                border.color: menu.theme.accent
            }

            // A divider row: only its line shows, and it takes no click.
            Rectangle {
                visible: row.divider
                x: 8
                width: row.width - 16
                height: 1
                anchors.verticalCenter: parent.verticalCenter
                color: menu.theme.divider
            }

            Text {
                id: icon

                x: 16 + 16 * (row.modelData.depth ?? 0)
                width: visible ? 16 : 0
                visible: !row.divider && row.modelData.icon !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.icon
                textFormat: Text.PlainText
                font.family: menu.theme.iconFontFamily
                font.pixelSize: 16
                color: row.modelData.destructive || row.modelData.iconColor === "" ? row.ink : row.modelData.iconColor
            }

            Text {
                anchors.left: icon.visible ? icon.right : parent.left
                anchors.leftMargin: icon.visible ? 12 : 16 + 16 * (row.modelData.depth ?? 0)
                anchors.right: check.visible ? check.left : parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: menu.theme.textFont("rowTitle", { weight: row.modelData.selected ? Font.Bold : Font.Medium })
                color: row.ink
            }

            Text {
                id: check

                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                visible: row.modelData.selected
                text: menu.theme.iconText(0xE156)
                textFormat: Text.PlainText
                font.family: menu.theme.iconFontFamily
                font.pixelSize: 16
                color: menu.theme.ink
            }

            MouseArea {
                id: mouse

                anchors.fill: parent
                enabled: row.choosable
                hoverEnabled: true
                onClicked: menu.stack.closeWithValue(menu.overlayId, row.modelData.value)
            }
        }
    }
}
