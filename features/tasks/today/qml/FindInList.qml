import QtQuick
import QtQuick.Controls.Basic
import Quellory.Tasks.Today
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The find bar a long list page shows under its header: the query, where the current match stands
// among all, and Previous, Next and Close. The page owns the find state and gives it here; Enter
// steps to the next match, Shift+Enter to the previous, Escape closes.
Rectangle {
    id: root

    required property WindowTheme theme
    property int matchCount: 0
    property int currentIndex: 0
    readonly property alias field: queryField
    readonly property alias query: queryField.text

    signal queryEdited(string text)
    signal next
    signal previous
    signal close

    objectName: "findInList"
    implicitHeight: bar.implicitHeight + 12
    radius: 12
    color: root.theme.surface
    border.color: root.theme.border

    Keys.onEscapePressed: root.close()

    component BarButton: Pressable {
        id: button

        property string glyph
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

        Text {
            textFormat: Text.PlainText
            width: 28
            height: 28
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: button.glyph
            font.family: ControlIcons.family
            font.pixelSize: 18
            color: button.theme.inkSecondary
        }
    }

    Row {
        id: bar

        x: 12
        y: 6
        width: root.width - 24
        spacing: 8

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

            objectName: "findQuery"
            anchors.verticalCenter: parent.verticalCenter
            width: bar.width - 16 - 8 * 3 - status.width - 3 * 28 - 8
            placeholderText: "Find in this list…"
            placeholderTextColor: root.theme.inkMuted
            color: root.theme.ink
            font: root.theme.textFont("rowTitle", { weight: Font.Normal })
            background: null
            onTextEdited: root.queryEdited(queryField.text)
            onAccepted: root.next()
            Keys.onEscapePressed: root.close()
            Keys.onPressed: event => {
                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && (event.modifiers & Qt.ShiftModifier)) {
                    root.previous();
                    event.accepted = true;
                }
            }
        }
        Text {
            id: status

            objectName: "findStatus"
            anchors.verticalCenter: parent.verticalCenter
            text: FindRules.statusText(queryField.text, root.matchCount, root.currentIndex)
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("caption")
        }
        BarButton {
            objectName: "findPrevious"
            theme: root.theme
            glyph: ControlIcons.icon(0xE15E)
            tooltip: "Previous (Shift+Enter)"
            active: root.matchCount > 0
            onActivated: root.previous()
        }
        BarButton {
            objectName: "findNext"
            theme: root.theme
            glyph: ControlIcons.chevron
            tooltip: "Next (Enter)"
            active: root.matchCount > 0
            onActivated: root.next()
        }
        BarButton {
            objectName: "findClose"
            theme: root.theme
            glyph: ControlIcons.close
            tooltip: "Close (Esc)"
            onActivated: root.close()
        }
    }
}
