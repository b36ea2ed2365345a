pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App.Palette
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The keyboard shortcuts sheet: a header with the close button, then each section's rows, the label
// at the left and the key caps at the right. Read-only; keys nothing answers yet are dimmed.
FocusScope {
    id: root

    // Through the overlay host's `content` ({model, theme}).
    property var content: null
    property int overlayId: -1
    property ShortcutsSheetModel model: root.content ? root.content.model : null
    property WindowTheme theme: root.content ? root.content.theme : null
    readonly property bool ready: root.model !== null && root.theme !== null
    readonly property real headerHeight: 56

    objectName: "shortcutsSheet"
    implicitWidth: 500
    implicitHeight: Math.min(600, root.headerHeight + body.implicitHeight + 24)
    width: implicitWidth
    height: implicitHeight
    focus: true

    Keys.onShortcutOverride: event => {
        event.accepted = event.key === Qt.Key_Escape
    }
    Keys.onEscapePressed: root.model.close()

    Rectangle {
        anchors.fill: parent
        visible: root.ready
        color: root.ready ? root.theme.surface : "transparent"
        radius: 16
        clip: true

        Item {
            id: header

            width: parent.width
            height: root.headerHeight

            Text {
                id: headerIcon

                x: 20
                anchors.verticalCenter: parent.verticalCenter
                text: root.ready ? root.model.icon : ""
                textFormat: Text.PlainText
                font.family: root.ready ? root.theme.iconFontFamily : ""
                font.pixelSize: 20
                color: root.ready ? root.theme.inkSecondary : "transparent"
            }
            Text {
                anchors.left: headerIcon.right
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: "Keyboard shortcuts"
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
                font: root.ready ? root.theme.textFont("titleMedium") : Qt.font({ pixelSize: 16 })
                color: root.ready ? root.theme.ink : "transparent"
            }
            HeaderIconButton {
                objectName: "shortcutsSheetClose"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                visible: root.ready
                theme: root.theme
                tooltip: "Close"
                glyph: root.ready ? root.theme.iconText(0xF647) : ""
                onActivated: root.model.close()
            }
        }

        Flickable {
            objectName: "shortcutsSheetScroller"
            y: header.height
            width: parent.width
            height: parent.height - header.height
            contentHeight: body.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: body

                x: 20
                width: parent.width - 40
                spacing: 20

                Repeater {
                    model: root.ready ? root.model.sections : []

                    delegate: Column {
                        id: section

                        required property var modelData

                        width: body.width
                        spacing: 4

                        Text {
                            text: section.modelData.title.toUpperCase()
                            textFormat: Text.PlainText
                            Accessible.role: Accessible.Heading
                            Accessible.name: section.modelData.title
                            font: root.theme.textFont("sectionCaps")
                            color: root.theme.inkSecondary
                            bottomPadding: 4
                        }

                        Repeater {
                            model: section.modelData.rows

                            delegate: Item {
                                id: shortcutRow

                                required property var modelData

                                objectName: "shortcutRow_" + shortcutRow.modelData.label
                                width: section.width
                                height: 30
                                opacity: shortcutRow.modelData.available ? 1 : 0.45
                                // Read as one entry: the action, then its keys.
                                Accessible.role: Accessible.ListItem
                                Accessible.name: shortcutRow.modelData.label + ", " + shortcutRow.modelData.caps.join(" ")
                                Accessible.description: shortcutRow.modelData.available ? "" : "Not available in this window"

                                Text {
                                    anchors.left: parent.left
                                    anchors.right: caps.left
                                    anchors.rightMargin: 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: shortcutRow.modelData.label
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font: root.theme.textFont("bodyMedium")
                                    color: root.theme.ink
                                }
                                Row {
                                    id: caps

                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 4

                                    Repeater {
                                        model: shortcutRow.modelData.caps

                                        delegate: Rectangle {
                                            id: cap

                                            required property string modelData

                                            width: Math.max(24, capText.implicitWidth + 12)
                                            height: 22
                                            radius: 6
                                            color: root.theme.surfaceSunken
                                            border.width: 1
                                            border.color: root.theme.divider

                                            Text {
                                                id: capText

                                                anchors.centerIn: parent
                                                text: cap.modelData
                                                textFormat: Text.PlainText
                                                font: root.theme.textFont("caption", { weight: Font.Bold })
                                                color: root.theme.ink
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
