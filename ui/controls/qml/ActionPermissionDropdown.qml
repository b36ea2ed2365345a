pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// The level of one assistant action: the current level's label and an arrow; a click opens the
// menu of the three levels. Choosing a level reports it only when it changes the current one.
Item {
    id: root

    required property WindowTheme theme
    // "ask", "alwaysAllow" or "alwaysDeny".
    property string level: "ask"
    readonly property var look: ControlsStyle.permissionLevelLook(root.level)
    readonly property bool menuOpen: menu.opened

    signal levelChosen(string level)

    function choose(level) {
        menu.close()
        if (ControlsStyle.permissionChoiceReports(root.level, level))
            root.levelChosen(level)
    }

    implicitWidth: label.implicitWidth + 2 + arrow.implicitWidth
    implicitHeight: Math.max(label.implicitHeight, arrow.implicitHeight)
    Accessible.role: Accessible.ComboBox
    Accessible.name: root.look.label

    Text {
        id: label

        objectName: "permissionLevelLabel"
        anchors.verticalCenter: parent.verticalCenter
        text: root.look.label
        textFormat: Text.PlainText
        font: root.theme.textFont("labelMedium", { weight: root.look.weight })
        lineHeight: 1.33
        color: root.theme[root.look.textColor]
    }

    Text {
        id: arrow

        objectName: "permissionLevelArrow"
        anchors.left: label.right
        anchors.leftMargin: 2
        anchors.verticalCenter: parent.verticalCenter
        text: root.look.arrowGlyph
        textFormat: Text.PlainText
        font.family: root.theme.iconFontFamily
        font.pixelSize: 18
        color: root.theme[root.look.arrowColor]
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: menu.open()
    }

    Popup {
        id: menu

        objectName: "permissionLevelMenu"
        y: root.height + 4
        padding: 4
        background: Rectangle {
            radius: 10
            color: root.theme.surface
            border.width: 1
            border.color: root.theme.divider
        }

        contentItem: Column {
            Repeater {
                model: ControlsStyle.permissionLevels()
                delegate: levelEntry
            }
        }
    }

    Component {
        id: levelEntry

        Rectangle {
            id: entry

            required property var modelData

            objectName: "permissionLevel_" + entry.modelData.level
            width: Math.max(entryText.implicitWidth + 24, 140)
            height: 32
            radius: 6
            color: entryArea.containsMouse ? root.theme.hoverOverlay : "transparent"

            Text {
                id: entryText

                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: entry.modelData.label
                textFormat: Text.PlainText
                font: root.theme.textFont("bodyMedium")
                color: root.theme.ink
            }

            MouseArea {
                id: entryArea

                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.choose(entry.modelData.level)
            }
        }
    }
}
