pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Organisation.ProjectPage
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A section's header in a project's list: the chevron, the name (edited in place by a double click,
// F2 or the menu's "Rename"), a rule, the task count while folded and the "Section actions" button
// that shows on hover or focus. A click folds, a right click opens the menu, and a dragged task that
// may move into the section lights the row up.
Item {
    id: root

    required property ProjectPageModel page
    required property WindowTheme theme
    required property string sectionId
    required property string name
    required property bool collapsed
    required property int count
    required property string listKey
    property bool editing: false
    property bool actionFocus: false
    readonly property bool accepting: drop.containsDrag && root.page.drag.acceptsGroup(root.listKey)

    objectName: "sectionHeader_" + root.sectionId
    implicitHeight: 36
    activeFocusOnTab: true

    function startRename() {
        rename.text = root.name;
        root.editing = true;
        focusLater.restart();
    }

    Timer {
        id: focusLater

        interval: 0
        onTriggered: {
            rename.forceActiveFocus();
            rename.selectAll();
        }
    }

    Connections {
        target: root.page

        function onRenameRequested(sectionId: string) {
            if (sectionId === root.sectionId)
                root.startRename();
        }
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_F2 && event.modifiers === Qt.NoModifier) {
            root.startRename();
            event.accepted = true;
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        radius: 8
        color: root.accepting ? Qt.rgba(root.theme.accent.r, root.theme.accent.g, root.theme.accent.b, 0.08) : "transparent"
        border.width: root.accepting ? 1 : 0
        border.color: root.theme.accent

        Behavior on color {
            enabled: !root.theme.reducedMotion
            ColorAnimation { duration: 150 }
        }
    }

    HoverHandler {
        id: hover
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton) {
                const at = root.mapToItem(null, mouse.x, mouse.y);
                root.page.showSectionMenu(root.sectionId, Qt.rect(at.x, at.y, 0, 0));
            } else if (!root.editing) {
                foldLater.restart();
            }
        }
        onDoubleClicked: mouse => {
            if (mouse.button !== Qt.LeftButton)
                return;
            foldLater.stop();
            root.startRename();
        }
    }

    // A click folds once it is clear that no second click makes it a double click (a rename).
    Timer {
        id: foldLater

        // The page goes before its rows when it closes.
        interval: root.page?.doubleClickInterval ?? Qt.styleHints.mouseDoubleClickInterval
        onTriggered: root.page?.toggleSection(root.sectionId)
    }

    Row {
        id: line

        x: 20
        width: parent.width - 40
        height: parent.height
        spacing: 8

        Text {
            id: chevron

            objectName: "sectionChevron_" + root.sectionId
            anchors.verticalCenter: parent.verticalCenter
            text: ControlIcons.chevron
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 16
            color: root.theme.inkSecondary
            rotation: root.collapsed ? 0 : 90

            Behavior on rotation {
                enabled: !root.theme.reducedMotion
                NumberAnimation { duration: 200 }
            }
        }
        Text {
            objectName: "sectionName_" + root.sectionId
            visible: !root.editing
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, line.width - 120)
            text: root.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: root.theme.ink
            font: root.theme.textFont("rowTitle", { weight: Font.Bold })
        }
        InlineRenameField {
            id: rename

            objectName: "sectionRename_" + root.sectionId
            visible: root.editing
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(120, line.width - 120)
            initialText: root.name
            outside: "save"
            color: root.theme.ink
            font: root.theme.textFont("rowTitle", { weight: Font.Bold })
            onSubmitted: {
                root.editing = false;
                root.page.renameSection(root.sectionId, rename.text);
            }
            onCancelled: root.editing = false
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, line.width - x - countText.width - actions.width - 2 * line.spacing)
            height: 1
            color: root.theme.border
        }
        Text {
            id: countText

            objectName: "sectionCount_" + root.sectionId
            visible: root.collapsed && root.count > 0
            anchors.verticalCenter: parent.verticalCenter
            text: String(root.count)
            textFormat: Text.PlainText
            color: root.theme.inkMuted
            font: root.theme.textFont("caption")
        }
        Rectangle {
            id: actions

            objectName: "sectionActions_" + root.sectionId
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            radius: 8
            color: actionsArea.containsMouse ? root.theme.surfaceSunken : "transparent"
            activeFocusOnTab: true
            opacity: hover.hovered || root.actionFocus ? 1 : 0
            enabled: hover.hovered || root.actionFocus
            Accessible.role: Accessible.Button
            Accessible.name: "Section actions"
            onActiveFocusChanged: root.actionFocus = actions.activeFocus
            Keys.onReturnPressed: actions.open()
            Keys.onSpacePressed: actions.open()

            function open() {
                // 40 px left of the button's right edge, on its bottom edge.
                const at = actions.mapToItem(null, actions.width - 40, actions.height);
                root.page.showSectionMenu(root.sectionId, Qt.rect(at.x, at.y, 0, 0));
            }

            Behavior on opacity {
                enabled: !root.theme.reducedMotion
                NumberAnimation { duration: 150 }
            }
            Text {
                anchors.centerIn: parent
                // The font's more_horiz glyph.
                text: "\ue5d3"
                textFormat: Text.PlainText
                color: root.theme.inkSecondary
                font.family: root.theme.iconFontFamily
                font.pixelSize: 18
            }
            MouseArea {
                id: actionsArea

                anchors.fill: parent
                hoverEnabled: true
                onClicked: actions.open()
            }
            ToolTip.visible: actionsArea.containsMouse
            ToolTip.text: "Section actions"
        }
    }

    DropArea {
        id: drop

        anchors.fill: parent
        keys: ["quellory/task"]
        onEntered: drag => drag.accepted = root.page.drag.acceptsGroup(root.listKey)
        onDropped: dropped => {
            root.page.drag.dropOnGroup(root.listKey);
            dropped.accept();
        }
    }
}
