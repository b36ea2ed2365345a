import QtQuick
import QtQuick.Controls.Basic
import Quellory.Editor.View
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The find bar of an editor (a note, a task's description): the replace switch, the query, the
// letter-case and pattern switches, where the current match stands among all, and Previous, Next
// and Close; below, while the replace row is shown, the replacement with Replace and Replace all. Enter in the query steps to the next
// match and in the replacement replaces the current one, Shift+Enter steps back, Escape closes.
Rectangle {
    id: root

    required property EditorFinder find
    required property WindowTheme theme
    readonly property alias field: queryField
    readonly property alias replaceField: replaceField

    // The bar has closed (the caller gives the focus back to the note).
    signal closed

    objectName: "editorFindBar"
    implicitHeight: rows.implicitHeight + 12
    radius: 12
    color: root.theme.surface
    border.color: root.theme.border

    // Opened by a key or a menu (again too): the query takes the keys, its text selected.
    Connections {
        target: root.find

        function onFocusWanted(): void {
            queryField.forceActiveFocus();
            queryField.selectAll();
        }
    }

    function close(): void {
        root.find.close();
        root.closed();
    }

    component BarButton: Pressable {
        id: button

        property string caption
        property bool isIcon: true
        property bool checked: false
        property bool checkable: false
        property bool active: true

        width: 28
        height: 28
        borderRadius: 8
        minSize: 0
        enabled: button.active
        opacity: button.active ? 1 : 0.4
        hoverColor: Qt.rgba(button.theme.ink.r, button.theme.ink.g, button.theme.ink.b, 0.06)
        label: button.tooltip
        Accessible.checkable: button.checkable
        Accessible.checked: button.checked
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

    // Shift+Enter steps back from either field; Escape closes from either.
    function fieldKey(event: var): void {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && (event.modifiers & Qt.ShiftModifier)) {
            root.find.previous();
            event.accepted = true;
        }
    }

    Column {
        id: rows

        x: 12
        y: 6
        width: root.width - 24
        spacing: 4

        Row {
            id: bar

            width: rows.width
            spacing: 6

            BarButton {
                objectName: "editorFindReplaceToggle"
                visible: root.find.canReplace
                theme: root.theme
                caption: ControlIcons.icon(root.find.replaceShown ? 0xE5CF : 0xE15F)
                tooltip: root.find.replaceShown ? "Hide replace" : "Replace"
                onActivated: root.find.replaceShown = !root.find.replaceShown
            }
            TextField {
                id: queryField

                objectName: "editorFindQuery"
                anchors.verticalCenter: parent.verticalCenter
                width: bar.width - 6 * 7 - status.width - (root.find.canReplace ? 6 : 5) * 28
                placeholderText: "Find"
                placeholderTextColor: root.theme.inkMuted
                color: root.find.invalid ? root.theme.error : root.theme.ink
                font: root.theme.textFont("rowTitle", { weight: Font.Normal })
                background: null
                Accessible.name: "Find"
                onTextEdited: root.find.setQuery(queryField.text)
                onAccepted: root.find.next()
                Keys.onEscapePressed: root.close()
                Keys.onPressed: event => root.fieldKey(event)
            }
            Text {
                id: status

                objectName: "editorFindStatus"
                anchors.verticalCenter: parent.verticalCenter
                text: root.find.statusText
                textFormat: Text.PlainText
                color: root.theme.inkSecondary
                font: root.theme.textFont("caption")
            }
            BarButton {
                objectName: "editorFindCase"
                theme: root.theme
                caption: "Aa"
                isIcon: false
                checkable: true
                checked: root.find.caseSensitive
                tooltip: "Match case"
                onActivated: root.find.caseSensitive = !root.find.caseSensitive
            }
            BarButton {
                objectName: "editorFindPattern"
                theme: root.theme
                caption: ".*"
                isIcon: false
                checkable: true
                checked: root.find.patternMode
                tooltip: "Use regex"
                onActivated: root.find.patternMode = !root.find.patternMode
            }
            BarButton {
                objectName: "editorFindPrevious"
                theme: root.theme
                caption: ControlIcons.icon(0xE15E)
                tooltip: "Previous match (Shift+Enter)"
                active: root.find.matchCount > 0
                onActivated: root.find.previous()
            }
            BarButton {
                objectName: "editorFindNext"
                theme: root.theme
                caption: ControlIcons.chevron
                tooltip: "Next match (Enter)"
                active: root.find.matchCount > 0
                onActivated: root.find.next()
            }
            BarButton {
                objectName: "editorFindClose"
                theme: root.theme
                caption: ControlIcons.close
                tooltip: "Close (Esc)"
                onActivated: root.close()
            }
        }
        Row {
            id: replaceRow

            objectName: "editorReplaceRow"
            visible: root.find.replaceShown
            width: rows.width
            spacing: 6

            Item {
                width: 28
                height: 28
            }
            TextField {
                id: replaceField

                objectName: "editorReplaceText"
                anchors.verticalCenter: parent.verticalCenter
                width: replaceRow.width - 6 * 3 - 3 * 28
                placeholderText: "Replace with"
                placeholderTextColor: root.theme.inkMuted
                color: root.theme.ink
                font: root.theme.textFont("rowTitle", { weight: Font.Normal })
                background: null
                Accessible.name: "Replace with"
                text: root.find.replacement
                onTextEdited: root.find.replacement = replaceField.text
                onAccepted: root.find.replaceCurrent()
                Keys.onEscapePressed: root.close()
                Keys.onPressed: event => root.fieldKey(event)
            }
            BarButton {
                objectName: "editorReplaceOne"
                theme: root.theme
                caption: ControlIcons.icon(0xE3C9)
                tooltip: "Replace"
                active: root.find.matchCount > 0 && root.find.replacement.length > 0
                onActivated: root.find.replaceCurrent()
            }
            BarButton {
                objectName: "editorReplaceAll"
                theme: root.theme
                caption: ControlIcons.icon(0xE877)
                tooltip: "Replace all"
                active: root.find.matchCount > 0 && root.find.replacement.length > 0
                onActivated: root.find.replaceAll()
            }
        }
    }
}
