pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App.Palette
import Quellory.Ui.Theme

// The "Go to…" palette: header, the list of views with the current one marked, and the hint row.
// Keys and choices go to the GoToViewModel; the selected row is centred after every move.
FocusScope {
    id: root

    // Set directly, or through the overlay host's `content` ({model, theme}).
    property var content: null
    property int overlayId: -1
    property GoToViewModel model: root.content ? root.content.model : null
    property WindowTheme theme: root.content ? root.content.theme : null
    // The fixed terracotta of the current view's icon.
    readonly property color currentIconColor: root.theme ? root.theme.primary : "transparent"
    readonly property bool ready: root.model !== null && root.theme !== null

    function centreSelected() {
        if (!root.ready)
            return
        const maxOffset = Math.max(0, list.contentHeight - list.height)
        list.contentY = root.model.centredOffset(root.model.selectedIndex, list.height, maxOffset)
    }

    implicitWidth: 400
    implicitHeight: 500
    width: implicitWidth
    height: implicitHeight
    focus: true

    Keys.onShortcutOverride: event => {
        event.accepted = event.key === Qt.Key_Escape
    }
    Keys.onPressed: event => {
        event.accepted = root.ready && root.model.pressKey(event.key)
    }

    Connections {
        target: root.model
        function onSelectedIndexChanged() { centreTimer.restart() }
    }
    // After the frame, when the list is laid out.
    Timer {
        id: centreTimer
        interval: 0
        onTriggered: root.centreSelected()
    }
    Timer {
        interval: 0
        running: true
        onTriggered: {
            if (!root.ready)
                return
            root.forceActiveFocus()
            root.centreSelected()
        }
    }

    Rectangle {
        objectName: "goToPanel"
        anchors.fill: parent
        visible: root.ready
        color: root.ready ? root.theme.surface : "transparent"
        radius: 16
        clip: true

        Column {
            anchors.fill: parent

            Item {
                width: parent.width
                height: 52
                Text {
                    id: headerIcon
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.ready ? root.theme.iconText(0xE402) : ""
                    textFormat: Text.PlainText
                    font.family: root.ready ? root.theme.iconFontFamily : ""
                    font.pixelSize: 18
                    color: root.ready ? root.theme.inkSecondary : "transparent"
                }
                Text {
                    anchors.left: headerIcon.right
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.ready ? root.model.title : ""
                    textFormat: Text.PlainText
                    font: root.ready ? root.theme.textFont("titleMedium") : Qt.font({ weight: Font.Normal })
                    color: root.ready ? root.theme.ink : "transparent"
                }
                Text {
                    objectName: "goToClose"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.ready ? root.theme.iconText(0xF647) : ""
                    textFormat: Text.PlainText
                    font.family: root.ready ? root.theme.iconFontFamily : ""
                    font.pixelSize: 18
                    color: root.ready ? root.theme.inkSecondary : "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: root.ready ? root.model.closeTooltip : ""
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.model.close()
                    }
                }
            }

            Rectangle { width: parent.width; height: 1; color: root.ready ? root.theme.divider : "transparent" }

            ListView {
                id: list
                objectName: "goToList"
                width: parent.width
                height: root.height - 52 - 2 - 36
                clip: true
                leftMargin: 8
                rightMargin: 8
                model: root.ready ? root.model.rows : []
                boundsBehavior: Flickable.StopAtBounds

                delegate: Rectangle {
                    id: row
                    required property var modelData
                    required property int index
                    readonly property bool selected: root.model.selectedIndex === row.index
                    objectName: "goToRow" + row.index
                    width: ListView.view.width - 16
                    height: root.model.rowHeight
                    radius: 8
                    color: row.modelData.current ? root.theme.accentTint
                         : (row.selected || rowMouse.containsMouse) ? root.theme.surfaceSunken : "transparent"

                    Text {
                        id: rowIcon
                        x: 16
                        width: 20
                        horizontalAlignment: Text.AlignHCenter
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.icon
                        textFormat: Text.PlainText
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 20
                        color: row.modelData.current ? root.currentIconColor : root.theme.inkSecondary
                    }
                    Column {
                        anchors.left: rowIcon.right
                        anchors.leftMargin: 16
                        // The current view's check takes the end of the row; the others' texts run to it.
                        anchors.right: check.visible ? check.left : parent.right
                        anchors.rightMargin: check.visible ? 0 : 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: row.modelData.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: root.theme.textFont("rowTitle", { weight: row.modelData.current ? Font.Bold : Font.Medium })
                            color: root.theme.ink
                        }
                        Text {
                            width: parent.width
                            text: row.modelData.description
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: root.theme.textFont("caption")
                            color: root.theme.inkSecondary
                        }
                    }
                    Text {
                        id: check
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.modelData.current
                        text: root.theme.iconText(0xE156)
                        textFormat: Text.PlainText
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 18
                        color: root.theme.inkSecondary
                    }
                    MouseArea {
                        id: rowMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.model.chooseRow(row.index)
                    }
                }
            }

            Rectangle { width: parent.width; height: 1; color: root.ready ? root.theme.divider : "transparent" }

            // The key hints: each key in its cap, then what it does.
            Item {
                width: parent.width
                height: 35

                Row {
                    anchors.centerIn: parent
                    spacing: 16

                    Repeater {
                        model: root.ready ? root.model.keyHints : []

                        delegate: Row {
                            id: hint

                            required property var modelData

                            spacing: 4

                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: keyText.implicitWidth + 12
                                height: keyText.implicitHeight + 4
                                radius: 4
                                color: root.theme.surfaceSunken

                                Text {
                                    id: keyText

                                    anchors.centerIn: parent
                                    text: hint.modelData.key
                                    textFormat: Text.PlainText
                                    font: root.theme.textFont("micro")
                                    color: root.theme.inkSecondary
                                }
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: hint.modelData.action
                                textFormat: Text.PlainText
                                font: root.theme.textFont("micro")
                                color: root.theme.inkTertiary
                            }
                        }
                    }
                }
            }
        }
    }
}
