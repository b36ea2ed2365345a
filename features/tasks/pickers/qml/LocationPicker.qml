pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Ui.Theme
import Quellory.Tasks.Pickers

// The "Location" picker: a search field, then the Inbox, the areas with their projects and
// sub-projects, the current one bold and ticked, the suggested project marked with how many similar
// items live there. Touching the picker in any way ends its wait for the ranking.
Column {
    id: root

    required property WindowTheme theme
    required property LocationPickerModel model

    // Rows are 44 high on a compact window, 36 otherwise.
    Binding {
        target: root.model
        property: "compact"
        value: root.theme.compact
    }

    Component.onCompleted: search.forceActiveFocus()

    TapHandler {
        acceptedButtons: Qt.AllButtons
        grabPermissions: PointerHandler.ApprovesTakeOverByAnything
        onPressedChanged: if (pressed) root.model.userInteracted()
    }
    WheelHandler {
        onWheel: root.model.userInteracted()
    }

    TextField {
        id: search

        objectName: "locationPickerSearch"
        x: 12
        width: root.width - 24
        placeholderText: "Search…"
        leftPadding: 30
        text: root.model.query
        palette.base: root.theme.surfaceSunken
        palette.text: root.theme.ink
        palette.placeholderText: root.theme.inkTertiary
        background: Rectangle { radius: 8; color: root.theme.surfaceSunken }
        onTextEdited: root.model.query = search.text
        Keys.onPressed: event => {
            root.model.userInteracted()
            if (event.key === Qt.Key_Down) {
                root.model.moveDown()
                event.accepted = true
            } else if (event.key === Qt.Key_Up) {
                root.model.moveUp()
                event.accepted = true
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                root.model.chooseHighlighted()
                event.accepted = true
            }
        }

        Text {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.theme.iconText(0xE567)
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: 16
            color: root.theme.inkTertiary
        }
    }
    Item { width: 1; height: 6 }
    Rectangle {
        width: root.width
        height: 1
        color: root.theme.divider
    }

    Column {
        objectName: "locationPickerLoading"
        visible: root.model.status === "loading"
        width: root.width
        Accessible.role: Accessible.StaticText
        Accessible.name: "Loading your projects"

        Repeater {
            model: 4

            Item {
                width: root.width
                height: 36

                Rectangle {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 130
                    height: 12
                    radius: 3
                    color: root.theme.hoverOverlay
                }
            }
        }
    }
    Text {
        objectName: "locationPickerMessage"
        visible: root.model.status === "error" || root.model.status === "empty"
        width: root.width
        topPadding: 16
        bottomPadding: 16
        horizontalAlignment: root.model.status === "empty" ? Text.AlignHCenter : Text.AlignLeft
        leftPadding: 12
        text: root.model.status === "error" ? "Could not load locations" : "No matches found"
        textFormat: Text.PlainText
        font: root.theme.textFont("bodySmall")
        color: root.model.status === "error" ? root.theme.accent : root.theme.inkMuted
    }

    PickerListView {
        id: list

        objectName: "locationPickerList"
        visible: root.model.status === "list"
        width: root.width
        pickerModel: root.model
        maxHeight: 340
        onMovementStarted: root.model.userInteracted()

        delegate: Rectangle {
            id: row

            required property var modelData
            required property int index
            readonly property bool hinted: modelData.hint !== ""
            readonly property color tone: modelData.color !== "" ? modelData.color : root.theme.inkTertiary

            objectName: "locationRow_" + index
            width: list.width
            height: modelData.height
            color: modelData.highlighted ? root.theme.surfaceSunken
                 : hover.hovered ? root.theme.hoverOverlay : "transparent"
            Accessible.role: Accessible.ListItem
            Accessible.name: modelData.spoken
            Accessible.selected: modelData.selected
            Accessible.onPressAction: {
                root.model.userInteracted()
                root.model.activate(row.index)
            }

            HoverHandler { id: hover }

            Item {
                id: lead

                x: 12 + 16 * row.modelData.depth
                width: 18
                height: root.model.rowHeight

                Text {
                    visible: row.modelData.kind !== "project"
                    anchors.centerIn: parent
                    text: row.modelData.kind === "inbox" ? root.theme.iconText(0xF126)
                        : root.theme.storedIcon(row.modelData.icon).text || root.theme.iconText(61585)
                    textFormat: Text.PlainText
                    font.family: row.modelData.kind === "inbox" ? root.theme.iconFontFamily
                               : root.theme.storedIcon(row.modelData.icon).family || root.theme.iconFontFamily
                    font.pixelSize: 16
                    color: row.modelData.kind === "inbox" ? root.theme.inkSecondary : row.tone
                }
                Rectangle {
                    visible: row.modelData.kind === "project"
                    anchors.centerIn: parent
                    width: 8
                    height: 8
                    radius: 4
                    color: row.tone
                }
            }
            Row {
                id: labelRow

                anchors.left: lead.right
                anchors.leftMargin: 8
                y: (root.model.rowHeight - height) / 2
                spacing: 6

                Text {
                    width: Math.min(implicitWidth, row.width - lead.x - lead.width - 60)
                    text: row.modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: root.theme.textFont("bodyMedium", {
                        weight: row.modelData.selected ? Font.Bold
                              : row.modelData.kind === "area" ? Font.Medium : Font.Normal })
                    color: root.theme.ink
                }
                Rectangle {
                    objectName: "suggestedBadge"
                    visible: row.modelData.suggested && !row.hinted
                    anchors.verticalCenter: parent.verticalCenter
                    width: badgeText.implicitWidth + 10
                    height: 18
                    radius: 9
                    color: root.theme.accentTint

                    Text {
                        id: badgeText

                        anchors.centerIn: parent
                        text: "Suggested"
                        textFormat: Text.PlainText
                        font: root.theme.textFont("micro", { weight: Font.Bold })
                        color: root.theme.accentInk
                    }
                }
            }
            Column {
                visible: row.hinted
                x: lead.x + 26
                y: root.model.rowHeight - 6
                width: row.width - x - 36
                spacing: 2

                Rectangle {
                    objectName: "suggestedBadgeBelow"
                    width: belowText.implicitWidth + 10
                    height: 16
                    radius: 8
                    color: root.theme.accentTint

                    Text {
                        id: belowText

                        anchors.centerIn: parent
                        text: "Suggested"
                        textFormat: Text.PlainText
                        font: root.theme.textFont("micro", { weight: Font.Bold })
                        color: root.theme.accentInk
                    }
                }
                Text {
                    objectName: "similarItemsHint"
                    width: parent.width
                    text: row.modelData.hint
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: root.theme.textFont("micro")
                    color: root.theme.inkTertiary
                }
            }
            Text {
                anchors.right: parent.right
                anchors.rightMargin: 12
                y: (root.model.rowHeight - height) / 2
                visible: row.modelData.selected
                text: root.theme.iconText(0xF636)
                textFormat: Text.PlainText
                font.family: root.theme.iconFontFamily
                font.pixelSize: 16
                color: root.theme.ink
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.model.activate(row.index)
            }
        }
    }
}
