pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Ui.Theme
import Quellory.Tasks.Pickers

// The "Tags" picker: "Search or create", the tags that match (ticked when the item carries them),
// a create row for a new name and, while it is offered, the new tag's colour swatches.
Column {
    id: root

    required property WindowTheme theme
    required property TagPickerModel model

    // Rows are 44 high on a compact window, 36 otherwise.
    Binding {
        target: root.model
        property: "compact"
        value: root.theme.compact
    }

    spacing: 6

    Component.onCompleted: search.forceActiveFocus()

    TextField {
        id: search

        objectName: "tagPickerSearch"
        x: 12
        width: root.width - 24
        placeholderText: "Search or create"
        text: root.model.query
        palette.base: root.theme.surfaceSunken
        palette.text: root.theme.ink
        palette.placeholderText: root.theme.inkTertiary
        background: Rectangle { radius: 8; color: root.theme.surfaceSunken }
        onTextEdited: root.model.query = search.text
        Keys.onUpPressed: root.model.moveUp()
        Keys.onDownPressed: root.model.moveDown()
        Keys.onReturnPressed: root.model.chooseHighlighted()
        Keys.onEnterPressed: root.model.chooseHighlighted()

        Connections {
            target: root.model
            function onSearchCleared() { search.clear() }
        }
    }

    Column {
        objectName: "tagPickerLoading"
        visible: root.model.status === "loading"
        x: 12
        spacing: 12
        topPadding: 8
        Accessible.role: Accessible.StaticText
        Accessible.name: "Loading tags"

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
        objectName: "tagPickerMessage"
        visible: root.model.status === "error" || root.model.status === "empty"
        x: 12
        width: root.width - 24
        topPadding: 8
        bottomPadding: 8
        text: root.model.status === "error" ? "Could not load tags" : root.model.emptyText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: root.theme.textFont("bodySmall")
        color: root.theme.inkMuted
    }

    PickerListView {
        id: list

        objectName: "tagPickerList"
        visible: root.model.status === "list"
        width: root.width
        pickerModel: root.model
        maxHeight: 280

        delegate: Rectangle {
            id: row

            required property var modelData
            required property int index
            readonly property bool create: modelData.kind === "create"

            objectName: "tagRow_" + index
            width: list.width
            height: root.model.rowHeight
            color: modelData.highlighted ? Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.06)
                                         : "transparent"
            Accessible.role: Accessible.CheckBox
            Accessible.name: create ? "Create " + modelData.label : modelData.label
            Accessible.checked: modelData.selected

            Item {
                id: dot

                x: 12
                width: 16
                height: parent.height

                Rectangle {
                    visible: !(row.create && root.model.busy)
                    anchors.centerIn: parent
                    width: 10
                    height: 10
                    radius: 5
                    color: row.modelData.color !== "" ? row.modelData.color : "transparent"
                    border.width: row.modelData.color !== "" ? 0 : 1.5
                    border.color: root.theme.inkSecondary
                }
                BusyIndicator {
                    visible: row.create && root.model.busy
                    running: visible
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                }
            }
            Row {
                anchors.left: dot.right
                anchors.leftMargin: 8
                anchors.right: check.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                clip: true

                Text {
                    visible: row.create
                    text: "Create "
                    textFormat: Text.PlainText
                    font: root.theme.textFont("bodyMedium")
                    color: root.theme.ink
                }
                Text {
                    width: Math.min(implicitWidth, parent.width)
                    text: row.modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: root.theme.textFont("bodyMedium", {
                        weight: row.create || row.modelData.selected ? Font.Bold : Font.Normal })
                    color: root.theme.ink
                }
            }
            Text {
                id: check

                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                visible: row.modelData.selected
                text: root.theme.iconText(0xF636)
                textFormat: Text.PlainText
                font.family: root.theme.iconFontFamily
                font.pixelSize: 16
                color: root.theme.ink
            }
            MouseArea {
                anchors.fill: parent
                enabled: !(row.create && root.model.busy)
                cursorShape: Qt.PointingHandCursor
                onClicked: root.model.activate(row.index)
            }
        }
    }

    Rectangle {
        visible: root.model.colorRowShown
        width: root.width
        height: 1
        color: root.theme.divider
    }
    Flow {
        objectName: "tagPickerColors"
        visible: root.model.colorRowShown
        x: 12
        width: root.width - 24
        spacing: 8
        bottomPadding: 8

        Repeater {
            model: root.model.swatches

            Rectangle {
                id: swatch

                required property var modelData
                required property int index

                objectName: "tagColor_" + index
                width: 22
                height: 22
                radius: 11
                color: modelData.color !== "" ? modelData.color : "transparent"
                border.width: modelData.selected ? 2 : 1
                border.color: modelData.selected ? root.theme.ink : root.theme.divider
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.label
                Accessible.checked: modelData.selected

                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.model.chooseColor(swatch.modelData.color)
                }
            }
        }
    }
}
