pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A possible match: its kind badge, title, kind and reason open it; a check confirms it and a cross
// rejects it. The row's list takes it away once acted on.
Item {
    id: matchRow

    required property var modelData
    required property int index
    required property WindowTheme theme
    // Once acted on, the row waits for its list to take it away.
    property bool busy: false

    signal opened(string key)
    signal confirmed(string key)
    signal rejected(string key)

    objectName: "possibleRow:" + matchRow.modelData.key
    height: Math.max(48, matchTexts.implicitHeight + 12)

    Rectangle {
        visible: matchRow.index > 0
        width: matchRow.width
        height: 1
        color: matchRow.theme.divider
    }

    Pressable {
        id: openMatch

        objectName: "openMatch:" + matchRow.modelData.key
        width: matchRow.width - (matchRow.modelData.actionable ? 92 : 0)
        height: matchRow.height
        theme: matchRow.theme
        borderRadius: 8
        hoverColor: matchRow.theme.surfaceSunken
        label: matchRow.modelData.accessibleLabel
        tooltip: "Open linked item"
        onActivated: matchRow.opened(matchRow.modelData.key)

        Item {
            width: openMatch.width
            height: openMatch.height

            Rectangle {
                id: tile

                x: 4
                y: 7
                width: 28
                height: 28
                radius: 6
                color: Qt.alpha(matchRow.modelData.color, 0.14)

                Text {
                    anchors.centerIn: parent
                    text: matchRow.theme.iconText(matchRow.modelData.icon)
                    textFormat: Text.PlainText
                    font.family: matchRow.theme.iconFontFamily
                    font.pixelSize: 16
                    color: matchRow.modelData.color
                }
            }
            Column {
                id: matchTexts

                anchors.left: tile.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                y: 6
                spacing: 3

                Text {
                    width: matchTexts.width
                    text: matchRow.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: matchRow.theme.ink
                    font: matchRow.theme.textFont("rowTitle", { weight: Font.Bold })
                }
                Text {
                    width: matchTexts.width
                    text: matchRow.modelData.kindLabel
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: matchRow.theme.accent
                    font: matchRow.theme.textFont("caption")
                }
                Text {
                    width: matchTexts.width
                    text: matchRow.modelData.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: matchRow.theme.inkTertiary
                    font: matchRow.theme.textFont("caption")
                }
            }
        }
    }

    Row {
        visible: matchRow.modelData.actionable
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        IconToggleButton {
            objectName: "confirmMatch:" + matchRow.modelData.key
            theme: matchRow.theme
            enabled: !matchRow.busy
            label: matchRow.modelData.confirmLabel
            icon: ControlIcons.check
            color: matchRow.theme.accent
            selected: true
            selectedTint: Qt.alpha(matchRow.theme.accent, 0.14)
            onActivated: {
                matchRow.busy = true
                matchRow.confirmed(matchRow.modelData.key)
            }
        }
        IconToggleButton {
            objectName: "rejectMatch:" + matchRow.modelData.key
            theme: matchRow.theme
            enabled: !matchRow.busy
            label: matchRow.modelData.rejectLabel
            icon: ControlIcons.close
            color: matchRow.theme.inkTertiary
            onActivated: {
                matchRow.busy = true
                matchRow.rejected(matchRow.modelData.key)
            }
        }
    }
}
