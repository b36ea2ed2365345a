pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Editor.View
import Quellory.Platform.Editor
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The formatting bar over selected text, floating above its first line (below its last one when
// there is no room above), within the editor's box; its buttons are the composition's. Alt+F10 in
// the text moves the keys to its first button; Left and Right go along the buttons, Escape back to
// the text, and a button's menu opens with the keys back in the text, so they return there.
Rectangle {
    id: toolbar

    required property UnifiedEditorModel composition
    required property BlockEditor editor
    required property WindowTheme theme
    readonly property rect lines: toolbar.editor.focusedSelectionInView

    objectName: "editorToolbar"
    visible: toolbar.composition.toolbarShown
    x: toolbar.editor.gutter
    y: toolbar.composition.toolbarShown ? toolbar.composition.toolbarTopFor(toolbar.lines.y, toolbar.lines.y + toolbar.lines.height,
                                                                            toolbar.editor.height) : 0
    width: Math.max(0, Math.min(toolbarRow.implicitWidth + 12, toolbar.editor.width - x - 8))
    height: 38
    radius: 10
    color: toolbar.theme.surfaceRaised
    border.width: 1
    border.color: toolbar.theme.border
    clip: true

    // The buttons' faces; the tooltips are the model's labels.
    readonly property var faces: ({
        bold: "B", italic: "I", underline: "U", strikethrough: "S", code: "</>", quote: "“ ”",
        bulleted_list: "•", numbered_list: "1.", todo_list: "☐", makeTask: "Make it a task",
        link: "Link", divider: "—", clear: "Tx", codeBlock: "{ }", callout: "💡", image: "Image",
        textColor: "A ▾", highlight: "🖍 ▾"
    })

    // The text that had the keys before Alt+F10.
    property Item returnTo: null

    function focusButton(index: int): void {
        const button = buttons.itemAt(Math.max(0, Math.min(index, buttons.count - 1)));
        if (!button)
            return;
        button.forceActiveFocus(Qt.TabFocusReason);
        // A button beyond the bar's edge scrolls into it.
        if (button.x < toolbarScroll.contentX || button.x + button.width > toolbarScroll.contentX + toolbarScroll.width)
            toolbarScroll.contentX = Math.max(0, Math.min(button.x - 8, toolbarScroll.contentWidth - toolbarScroll.width));
    }
    function giveBackKeys(): void {
        if (toolbar.returnTo)
            toolbar.returnTo.forceActiveFocus();
        toolbar.returnTo = null;
    }

    Connections {
        target: toolbar.composition
        function onToolbarFocusRequested(): void {
            toolbar.returnTo = toolbar.Window.activeFocusItem;
            toolbar.focusButton(0);
        }
    }

    // A bar wider than the pane scrolls sideways.
    Flickable {
        id: toolbarScroll

        objectName: "editorToolbarScroll"
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        contentWidth: toolbarRow.implicitWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: toolbarRow

            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Repeater {
                id: buttons

                model: toolbar.composition.toolbarButtons

                delegate: Pressable {
                    id: toolbarButton

                    required property var modelData
                    required property int index

                    Keys.onLeftPressed: toolbar.focusButton(toolbarButton.index - 1)
                    Keys.onRightPressed: toolbar.focusButton(toolbarButton.index + 1)
                    Keys.onEscapePressed: toolbar.giveBackKeys()

                    objectName: "toolbar_" + modelData.name
                    theme: toolbar.theme
                    width: Math.max(30, face.implicitWidth + 16)
                    height: 30
                    borderRadius: 6
                    hoverColor: toolbar.theme.hoverOverlay
                    label: modelData.label
                    tooltip: modelData.label
                    onActivated: {
                        const name = toolbarButton.modelData.name;
                        if (name !== "textStyle" && name !== "textColor" && name !== "highlight") {
                            toolbar.composition.runToolbarAction(name);
                            return;
                        }
                        // The menus open below the button.
                        const corner = toolbarButton.mapToItem(null, 0, 0);
                        const anchor = Qt.rect(corner.x, corner.y, toolbarButton.width, toolbarButton.height);
                        toolbar.giveBackKeys();
                        if (name === "textStyle")
                            toolbar.composition.openTextStyleMenu(anchor);
                        else
                            toolbar.composition.openColorMenu(name, anchor, toolbar.theme.dark);
                    }

                    Rectangle {
                        width: toolbarButton.width
                        height: toolbarButton.height
                        radius: 6
                        color: toolbarButton.modelData.active ? toolbar.theme.surfaceSunken : "transparent"
                    }
                    Text {
                        id: face

                        x: (toolbarButton.width - implicitWidth) / 2
                        y: (toolbarButton.height - implicitHeight) / 2
                        text: toolbarButton.modelData.face !== "" ? toolbarButton.modelData.face + " ▾"
                                                                  : toolbar.faces[toolbarButton.modelData.name] ?? toolbarButton.modelData.label
                        textFormat: Text.PlainText
                        color: toolbarButton.modelData.active ? toolbar.theme.ink : toolbar.theme.inkSecondary
                        font.family: toolbar.theme.textFont("labelLarge").family
                        font.pixelSize: 14
                        font.bold: toolbarButton.modelData.name === "bold"
                        font.italic: toolbarButton.modelData.name === "italic"
                        font.underline: toolbarButton.modelData.name === "underline"
                        font.strikeout: toolbarButton.modelData.name === "strikethrough"
                    }
                }
            }
        }
    }
}
