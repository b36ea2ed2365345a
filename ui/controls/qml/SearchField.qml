import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// The text box of filter-as-you-type lists. Every edit is reported through `edited`; the clear
// button, shown while there is text, empties it, reports "" once and keeps the focus in the field.
// Escape calls `escaped` when `handlesEscape`, and is otherwise left to the handlers around it (a
// popover closing, say). Variants: "filled" (a tinted box) and "inline" (a bare row).
FocusScope {
    id: root

    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: root.theme.fonts
    property alias text: input.text
    property string hint: ""
    property string variant: "filled"
    property string leadingGlyph: ControlIcons.search
    property color leadingColor: root.theme.inkSecondary
    property bool handlesEscape: false
    // Escape is taken before any window-wide shortcut (a palette that closes on it).
    property bool escapeOverridesShortcuts: false
    // function(key, modifiers) answering whether the caller took a key the field leaves alone
    // (arrows and Enter for a result list, say).
    property var keyFilter: null
    property string inputName: "searchInput"
    readonly property bool filled: root.variant !== "inline"
    readonly property real clearSide: Math.max(32, root.theme.rowHeight)

    signal edited(string text)
    signal escaped()
    signal accepted()

    function focusField() {
        input.forceActiveFocus()
    }

    function clear() {
        input.clear()
        root.edited("")
        input.forceActiveFocus()
    }

    implicitWidth: 280
    implicitHeight: root.filled ? Math.max(40, input.implicitHeight + 20) : Math.max(root.clearSide, input.implicitHeight)

    Rectangle {
        anchors.fill: parent
        visible: root.filled
        radius: 10
        color: Qt.alpha(root.theme.ink, 0.04)
    }

    Item {
        id: leading

        width: root.filled ? 40 : 18 + 8
        height: root.height

        Text {
            x: root.filled ? (parent.width - width) / 2 : 0
            anchors.verticalCenter: parent.verticalCenter
            text: root.leadingGlyph
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 18
            color: root.leadingColor
        }
    }

    TextInput {
        id: input

        objectName: root.inputName
        // A stop of the Tab order, so that Tab around a palette or a list comes back to it.
        activeFocusOnTab: true
        anchors.left: leading.right
        anchors.right: clearButton.visible ? clearButton.left : parent.right
        anchors.rightMargin: root.filled && !clearButton.visible ? 12 : 0
        anchors.verticalCenter: parent.verticalCenter
        focus: true
        clip: true
        font: root.filled ? root.fonts.bodyMedium : root.fonts.bodyLarge
        color: root.theme.ink
        selectByMouse: true
        Accessible.role: Accessible.EditableText
        Accessible.name: root.hint

        onTextEdited: root.edited(input.text)
        onAccepted: root.accepted()
        Keys.onShortcutOverride: event => {
            event.accepted = root.escapeOverridesShortcuts && event.key === Qt.Key_Escape
        }
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Escape && root.handlesEscape) {
                root.escaped()
                event.accepted = true
            } else {
                // Tab the filter leaves goes on to the next control, inside an open overlay if in one.
                event.accepted = (root.keyFilter ? root.keyFilter(event.key, event.modifiers) : false)
                                 || FocusSteps.passTab(input, event.key, event.modifiers)
            }
        }

        Text {
            visible: input.text.length === 0
            width: parent.width
            elide: Text.ElideRight
            text: root.hint
            textFormat: Text.PlainText
            font: input.font
            color: root.theme.inkMuted
        }
    }

    Pressable {
        id: clearButton

        objectName: "searchClear"
        visible: input.text.length > 0
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: root.filled ? Math.max(36, root.clearSide) : root.clearSide
        height: root.clearSide
        theme: root.theme
        label: "Clear"
        tooltip: "Clear"
        activeFocusOnTab: false
        onActivated: root.clear()

        Text {
            text: ControlIcons.close
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 16
            color: root.theme.inkSecondary
        }
    }
}
