pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Today
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The bar along the bottom of a list in selection mode: "Exit selection", the count with "Select
// all" / "Deselect all" (or "Processing…" while an action runs), and one button per bulk action,
// disabled while nothing is selected.
Rectangle {
    id: bar

    required property MultiSelectScaffold selection
    required property WindowTheme theme

    height: 56
    color: bar.theme.surfaceRaised
    Accessible.role: Accessible.ToolBar

    Rectangle {
        width: parent.width
        height: 1
        color: bar.theme.divider
    }

    Row {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        BarButton {
            objectName: "exitSelection"
            glyph: "\uE5CD"
            label: "Exit selection"
            onActivated: bar.selection.exit()
        }
        Text {
            objectName: "selectionCount"
            visible: !bar.selection.busy
            anchors.verticalCenter: parent.verticalCenter
            text: bar.selection.countText
            textFormat: Text.PlainText
            color: bar.theme.ink
            font: bar.theme.textFont("rowTitle", { weight: Font.Bold })
        }
        Rectangle {
            objectName: "selectAllButton"
            visible: !bar.selection.busy
            anchors.verticalCenter: parent.verticalCenter
            width: selectAllText.implicitWidth + 16
            height: 28
            radius: 8
            color: selectAllArea.containsMouse ? bar.theme.hoverOverlay : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: bar.selection.selectAllLabel

            Text {
                id: selectAllText

                anchors.centerIn: parent
                text: bar.selection.selectAllLabel
                textFormat: Text.PlainText
                color: bar.theme.accent
                font: bar.theme.textFont("caption")
            }
            MouseArea {
                id: selectAllArea

                anchors.fill: parent
                hoverEnabled: true
                onClicked: bar.selection.toggleSelectAll()
            }
        }
        AppSpinner {
            visible: bar.selection.busy
            anchors.verticalCenter: parent.verticalCenter
            theme: bar.theme
            size: 16
            color: bar.theme.accent
        }
        Text {
            objectName: "selectionProcessing"
            visible: bar.selection.busy
            anchors.verticalCenter: parent.verticalCenter
            text: "Processing\u2026"
            textFormat: Text.PlainText
            color: bar.theme.inkSecondary
            font: bar.theme.textFont("rowTitle")
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Repeater {
            model: bar.selection.actions

            BarButton {
                id: actionButton

                required property var modelData

                objectName: "bulk_" + actionButton.modelData.name
                glyph: actionButton.modelData.glyph
                label: actionButton.modelData.label
                tint: actionButton.modelData.destructive ? bar.theme.error : bar.theme.ink
                enabled: bar.selection.selectedCount > 0
                onActivated: {
                    const at = actionButton.mapToItem(null, 0, 0);
                    bar.selection.runAction(actionButton.modelData.name,
                                            Qt.rect(at.x, at.y, actionButton.width, actionButton.height));
                }
            }
        }
    }

    // An icon button with its label as tooltip and accessible name.
    component BarButton: Rectangle {
        id: button

        property string glyph
        property string label
        property color tint: bar.theme.ink

        signal activated

        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: 36
        height: 36
        radius: 8
        opacity: button.enabled ? 1 : 0.4
        color: buttonArea.containsMouse && button.enabled ? bar.theme.hoverOverlay : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: button.label

        Text {
            anchors.centerIn: parent
            text: button.glyph
            textFormat: Text.PlainText
            font.family: bar.theme.iconFontFamily
            font.pixelSize: 20
            color: button.tint
        }
        MouseArea {
            id: buttonArea

            anchors.fill: parent
            hoverEnabled: true
            enabled: button.enabled
            onClicked: button.activated()
        }
        ToolTipLabel {
            shown: buttonArea.containsMouse
            text: button.label
        }
    }

    component ToolTipLabel: Rectangle {
        id: tip

        property bool shown: false
        property alias text: tipText.text

        visible: tip.shown
        y: -height - 6
        x: (parent ? parent.width - width : 0) / 2
        width: tipText.implicitWidth + 12
        height: tipText.implicitHeight + 6
        radius: 6
        color: bar.theme.ink

        Text {
            id: tipText

            anchors.centerIn: parent
            textFormat: Text.PlainText
            color: bar.theme.background
            font: bar.theme.textFont("caption")
        }
    }
}
