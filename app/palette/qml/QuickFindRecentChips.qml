pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The recent queries as chips, wrapped over as many lines as needed.
Flow {
    id: root

    property var queries: []
    property WindowTheme theme: null

    signal chosen(string query)

    height: visible ? implicitHeight : 0
    padding: 4
    spacing: 6

    Repeater {
        model: root.queries

        delegate: Rectangle {
            id: chip
            required property string modelData
            height: 26
            width: chipRow.implicitWidth + 16
            radius: 6
            color: root.theme ? Qt.alpha(root.theme.ink, 0.05) : "transparent"
            objectName: "quickFindRecent_" + chip.modelData
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: chip.modelData
            Accessible.description: "Recent search"
            Accessible.onPressAction: root.chosen(chip.modelData)
            Keys.onPressed: event => {
                if (FocusSteps.presses(event.key, event.modifiers)) {
                    root.chosen(chip.modelData)
                    event.accepted = true
                }
            }

            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 4
                Text {
                    text: root.theme ? root.theme.iconText(0xF7EF) : ""
                    textFormat: Text.PlainText
                    font.family: root.theme ? root.theme.iconFontFamily : ""
                    font.pixelSize: 13
                    color: root.theme ? root.theme.inkSecondary : "transparent"
                }
                Text {
                    text: chip.modelData
                    textFormat: Text.PlainText
                    font: root.theme ? root.theme.textFont("caption") : Qt.font({ weight: Font.Normal })
                    color: root.theme ? root.theme.ink : "transparent"
                }
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.chosen(chip.modelData)
            }
            FocusRing {
                theme: root.theme
                shown: chip.activeFocus
                radius: chip.radius
            }
        }
    }
}
