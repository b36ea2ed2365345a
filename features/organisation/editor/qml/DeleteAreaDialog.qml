import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The overlay content "DeleteAreaDialog": what happens to the deleted area's projects and the areas
// that can take them, one row each with the preselected one selected. "Delete" closes the overlay with
// the selected area's id; Cancel (and Escape, through the host) closes it without a value.
// The host gives `overlayId`, `content`, its stack and its theme.
FocusScope {
    id: dialog

    property int overlayId: 0
    property var content: ({})
    property var stack: null
    property WindowTheme theme: null
    // The row clicked last; until then the preselected area is the selected one.
    property string pickedId: ""

    readonly property string selectedId: pickedId !== "" ? pickedId : (content.preselectedId ?? "")
    readonly property color inkColor: theme ? theme.ink : "transparent"
    readonly property color softInk: theme ? theme.inkSecondary : "transparent"
    readonly property color accentColor: theme ? theme.accent : "transparent"
    readonly property color selectedFill: theme ? theme.selectionFill : "transparent"
    readonly property color hoverFill: theme ? theme.hoverOverlay : "transparent"

    function cancel() {
        if (dialog.stack)
            dialog.stack.dismiss(dialog.overlayId)
    }

    function confirm() {
        if (dialog.stack && dialog.selectedId !== "")
            dialog.stack.closeWithValue(dialog.overlayId, dialog.selectedId)
    }

    implicitWidth: 400
    implicitHeight: column.implicitHeight
    width: parent ? parent.width : implicitWidth
    height: implicitHeight
    focus: true

    // The plain dialog helper leaves the panel to its content: without one the page showed through.
    Rectangle {
        objectName: "deleteAreaPanel"
        anchors.fill: parent
        radius: 16
        color: dialog.theme ? dialog.theme.surfaceRaised : "transparent"
        border.width: 1
        border.color: dialog.theme ? dialog.theme.border : "transparent"
    }

    Column {
        id: column

        width: dialog.width
        padding: 24
        spacing: 16

        Text {
            objectName: "deleteAreaTitle"
            width: column.width - 2 * column.padding
            text: dialog.content.title ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: dialog.theme ? dialog.theme.textFont("dialogTitle") : Qt.font({ weight: Font.Normal })
            color: dialog.inkColor
        }

        Text {
            objectName: "deleteAreaMessage"
            width: column.width - 2 * column.padding
            visible: text !== ""
            text: dialog.content.message ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: dialog.theme ? dialog.theme.textFont("bodyMedium") : Qt.font({ weight: Font.Normal })
            color: dialog.softInk
        }

        Column {
            width: column.width - 2 * column.padding
            spacing: 6

            Text {
                objectName: "deleteAreaPickLabel"
                text: dialog.content.pickLabel ?? ""
                textFormat: Text.PlainText
                font: dialog.theme ? dialog.theme.textFont("panelTitle") : Qt.font({ weight: Font.Normal })
                color: dialog.softInk
            }

            ListView {
                id: candidateList

                objectName: "deleteAreaCandidates"
                width: parent.width
                // About six rows; longer lists scroll.
                height: Math.min(contentHeight, 264)
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentHeight > height
                model: dialog.content.candidates ?? []
                Accessible.role: Accessible.List
                Accessible.name: dialog.content.pickLabel ?? ""

                // The host makes this file from its URL, so its inner component cannot be bound to it.
                // qmllint disable unqualified
                delegate: Rectangle {
                    id: row

                    required property var modelData
                    readonly property bool selected: modelData.id === dialog.selectedId
                    readonly property var glyph: dialog.theme ? dialog.theme.storedIcon(modelData.icon)
                                                                   : ({})

                    objectName: "candidate_" + modelData.id
                    width: candidateList.width
                    height: 44
                    radius: 8
                    color: selected ? dialog.selectedFill : rowMouse.containsMouse ? dialog.hoverFill : "transparent"
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData.name
                    Accessible.checkable: true
                    Accessible.checked: selected

                    Text {
                        id: areaIcon

                        objectName: "candidateIcon"
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        font.family: row.glyph.family ?? ""
                        font.pixelSize: 18
                        text: row.glyph.text ?? ""
                        textFormat: Text.PlainText
                        color: row.modelData.color !== "" ? row.modelData.color : dialog.softInk
                    }

                    Text {
                        anchors.left: areaIcon.right
                        anchors.leftMargin: 12
                        anchors.right: checkMark.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: dialog.theme ? dialog.theme.textFont("bodyMedium", { weight: row.selected ? Font.DemiBold : Font.Normal }) : Qt.font({ weight: Font.Normal })
                        color: dialog.inkColor
                    }

                    Text {
                        id: checkMark

                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.selected
                        font.family: dialog.theme ? dialog.theme.iconFontFamily : ""
                        font.pixelSize: 18
                        text: dialog.theme ? dialog.theme.iconText(0xF636) : ""
                        textFormat: Text.PlainText
                        color: dialog.accentColor
                    }

                    MouseArea {
                        id: rowMouse

                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: dialog.pickedId = row.modelData.id
                    }
                }
                // qmllint enable unqualified
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: column.padding
            spacing: 8

            // Cancel holds the focus, so Return never deletes by accident.
            ThemedButton {
                objectName: "deleteAreaCancel"
                theme: dialog.theme
                kind: "text"
                tone: "secondary"
                text: dialog.content.cancelLabel ?? ""
                focus: true
                onClicked: dialog.cancel()
            }

            ThemedButton {
                objectName: "deleteAreaConfirm"
                theme: dialog.theme
                kind: "text"
                tone: "destructive"
                text: dialog.content.confirmLabel ?? ""
                enabled: dialog.selectedId !== ""
                onClicked: dialog.confirm()
            }
        }
    }
}
