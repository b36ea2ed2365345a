import QtQuick
import QtQuick.Controls.Basic
import Quellory.Notes
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The find bar of an open note: the query, the letter-case and pattern switches, where the current
// match stands among all, and Previous, Next and Close. Enter steps to the next match, Shift+Enter
// to the previous, Escape closes.
Rectangle {
    id: root

    required property NoteFinder find
    required property WindowTheme theme
    readonly property alias field: queryField

    // The bar has closed (the caller gives the focus back to the note).
    signal closed

    objectName: "noteFindBar"
    implicitHeight: bar.implicitHeight + 12
    radius: 12
    color: root.theme.surface
    border.color: root.theme.border

    function close(): void {
        root.find.close();
        root.closed();
    }

    component BarButton: Pressable {
        id: button

        property string caption
        property bool isIcon: true
        property bool checked: false
        property bool active: true

        width: 28
        height: 28
        borderRadius: 8
        minSize: 0
        enabled: button.active
        opacity: button.active ? 1 : 0.4
        hoverColor: Qt.rgba(button.theme.ink.r, button.theme.ink.g, button.theme.ink.b, 0.06)
        ToolTip.delay: 400
        ToolTip.visible: button.hovered && button.tooltip !== ""
        ToolTip.text: button.tooltip

        Rectangle {
            visible: button.checked
            width: 28
            height: 28
            radius: 8
            color: Qt.rgba(button.theme.accent.r, button.theme.accent.g, button.theme.accent.b, 0.16)
        }
        Text {
            textFormat: Text.PlainText
            width: 28
            height: 28
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: button.caption
            font.family: button.isIcon ? ControlIcons.family : button.theme.textFont("caption").family
            font.pixelSize: button.isIcon ? 18 : 13
            font.bold: !button.isIcon
            color: button.checked ? button.theme.accent : button.theme.inkSecondary
        }
    }

    Row {
        id: bar

        x: 12
        y: 6
        width: root.width - 24
        spacing: 6

        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: ControlIcons.search
            font.family: ControlIcons.family
            font.pixelSize: 16
            color: root.theme.inkMuted
        }
        TextField {
            id: queryField

            objectName: "noteFindQuery"
            anchors.verticalCenter: parent.verticalCenter
            width: bar.width - 16 - 6 * 7 - status.width - 5 * 28
            placeholderText: "Find in this note…"
            placeholderTextColor: root.theme.inkMuted
            color: root.find.invalid ? root.theme.error : root.theme.ink
            font: root.theme.textFont("rowTitle", { weight: Font.Normal })
            background: null
            onTextEdited: root.find.setQuery(queryField.text)
            onAccepted: root.find.next()
            Keys.onEscapePressed: root.close()
            Keys.onPressed: event => {
                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && (event.modifiers & Qt.ShiftModifier)) {
                    root.find.previous();
                    event.accepted = true;
                }
            }
        }
        Text {
            id: status

            objectName: "noteFindStatus"
            anchors.verticalCenter: parent.verticalCenter
            text: root.find.statusText
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("caption")
        }
        BarButton {
            objectName: "noteFindCase"
            theme: root.theme
            caption: "Aa"
            isIcon: false
            checked: root.find.caseSensitive
            tooltip: "Match case"
            onActivated: root.find.caseSensitive = !root.find.caseSensitive
        }
        BarButton {
            objectName: "noteFindPattern"
            theme: root.theme
            caption: ".*"
            isIcon: false
            checked: root.find.patternMode
            tooltip: "Regular expression"
            onActivated: root.find.patternMode = !root.find.patternMode
        }
        BarButton {
            objectName: "noteFindPrevious"
            theme: root.theme
            caption: ControlIcons.icon(0xE15E)
            tooltip: "Previous (Shift+Enter)"
            active: root.find.matchCount > 0
            onActivated: root.find.previous()
        }
        BarButton {
            objectName: "noteFindNext"
            theme: root.theme
            caption: ControlIcons.chevron
            tooltip: "Next (Enter)"
            active: root.find.matchCount > 0
            onActivated: root.find.next()
        }
        BarButton {
            objectName: "noteFindClose"
            theme: root.theme
            caption: ControlIcons.close
            tooltip: "Close (Esc)"
            onActivated: root.close()
        }
    }
}
