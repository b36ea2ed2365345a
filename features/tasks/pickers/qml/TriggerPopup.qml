pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Pickers

// The "#", "/" and ">" popups next to the caret: the loading bars, the load-failure line, the
// empty line or the rows, one of them highlighted. The field keeps the focus and relays the keys.
PickerCard {
    id: root

    required property TriggerPopupModel popupModel

    // Rows are 44 high on a compact window, 36 otherwise.
    Binding {
        target: root.popupModel
        property: "compact"
        value: root.theme.compact
    }

    readonly property bool tagKind: popupModel.kind === "tag"
    implicitWidth: tagKind ? 280 : 320
    implicitHeight: Math.min(tagKind ? 280 : 320, headerHeight + 22 + bodyHeight)
    readonly property real bodyHeight: popupModel.status === "list" ? list.implicitHeight
                                     : popupModel.status === "loading" ? 96 : 32
    headerIcon: tagKind ? 0xE570 : popupModel.kind === "location" ? 61585 : 0xF48F
    title: popupModel.title

    Column {
        objectName: "triggerPopupLoading"
        visible: root.popupModel.status === "loading"
        x: 12
        y: 8
        spacing: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: "Loading " + root.popupModel.message

        Repeater {
            model: [140, 108, 164]

            Rectangle {
                required property real modelData

                width: modelData
                height: 12
                radius: 3
                color: root.theme.hoverOverlay
            }
        }
    }
    Text {
        objectName: "triggerPopupMessage"
        visible: root.popupModel.status === "error" || root.popupModel.status === "empty"
        x: 12
        y: 6
        width: root.width - 24
        text: root.popupModel.message
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: root.theme.textFont("bodySmall")
        color: root.theme.inkSecondary
    }
    PickerListView {
        id: list

        objectName: "triggerPopupList"
        visible: root.popupModel.status === "list"
        width: root.width
        pickerModel: root.popupModel
        maxHeight: (root.tagKind ? 280 : 320) - root.headerHeight - 22

        delegate: Rectangle {
            id: row

            required property var modelData
            required property int index
            readonly property bool highlighted: modelData.highlighted
            readonly property color tone: root.tagKind ? root.theme.ink
                                        : modelData.color !== "" && root.popupModel.kind === "location"
                                          ? modelData.color : root.theme.accent

            objectName: "triggerRow_" + index
            width: list.width
            height: root.popupModel.rowHeight
            color: !highlighted ? "transparent"
                 : root.tagKind ? root.theme.surfaceSunken : Qt.rgba(tone.r, tone.g, tone.b, 0.08)
            Accessible.role: Accessible.ListItem
            Accessible.name: modelData.label
            Accessible.selected: highlighted

            Item {
                id: mark

                x: 12 + 16 * row.modelData.depth
                width: 16
                height: parent.height

                Rectangle {
                    visible: row.modelData.kind === "tag"
                    anchors.centerIn: parent
                    width: 10
                    height: 10
                    radius: 3
                    color: row.modelData.color !== "" ? row.modelData.color : root.theme.inkSecondary
                }
                Text {
                    visible: row.modelData.kind !== "tag"
                    anchors.centerIn: parent
                    text: root.theme.iconText(row.modelData.kind === "create" ? 0xF537
                                            : row.modelData.kind === "inbox" ? 0xF126
                                            : row.modelData.kind === "section" ? 0xF48F
                                            : row.modelData.kind === "noSection" ? 0xE16A : 61585)
                    textFormat: Text.PlainText
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 16
                    color: row.highlighted && !root.tagKind ? row.tone : root.theme.inkSecondary
                }
            }
            Text {
                anchors.left: mark.right
                anchors.leftMargin: 8
                anchors.right: check.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: root.theme.textFont("bodyMedium", {
                    weight: row.highlighted ? (root.tagKind ? Font.Bold : Font.Medium) : Font.Normal })
                color: row.highlighted && !root.tagKind ? row.tone : root.theme.ink
            }
            Text {
                id: check

                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                visible: row.highlighted
                text: root.theme.iconText(0xF636)
                textFormat: Text.PlainText
                font.family: root.theme.iconFontFamily
                font.pixelSize: 16
                color: row.tone
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.popupModel.activate(row.index)
            }
        }
    }
}
