import QtQuick
import Quellory.Ui.Theme
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// Makes its content a keyboard stop with the row shortcuts, and hands the focus to a neighbouring
// row when it goes away while focused after Space or Delete.
FocusScope {
    id: root

    required property WindowTheme theme
    property bool hasToggle: false
    property real borderRadius: 8
    readonly property bool focusableListRow: true
    readonly property bool hasFocus: activeFocus
    readonly property bool focusHighlighted: activeFocus
    default property alias content: box.data

    signal activated()
    signal toggled()
    signal deleteRequested()
    signal renameRequested()
    signal moveUpRequested()
    signal moveDownRequested()
    signal contextMenuRequested(point position)

    activeFocusOnTab: enabled
    implicitWidth: box.childrenRect.width
    implicitHeight: box.childrenRect.height

    Keys.enabled: root.enabled
    Keys.onPressed: event => {
        const action = RowKeys.action(event.key, event.modifiers, root.hasToggle)
        if (action === "none") {
            event.accepted = FocusSteps.stepToRow(root, event.key, event.modifiers)
            return
        }
        event.accepted = true
        if (RowKeys.needsSuccessor(event.key, event.modifiers, root.hasToggle))
            handoff.prepare()
        switch (action) {
        case "moveUp": root.moveUpRequested(); break
        case "moveDown": root.moveDownRequested(); break
        case "activate": root.activated(); break
        case "toggle": root.toggled(); break
        case "remove": root.deleteRequested(); break
        case "rename": root.renameRequested(); break
        case "contextMenu":
            if (root.width > 0 && root.height > 0)
                root.contextMenuRequested(root.mapToItem(null, root.width / 2, root.height / 2))
            break
        }
    }

    FocusHandoff {
        id: handoff

        row: root
    }

    Item {
        id: box

        anchors.fill: parent
    }

    Rectangle {
        anchors.fill: parent
        visible: root.focusHighlighted
        radius: root.borderRadius
        color: "transparent"
        border.width: 2
        border.color: root.theme.accent
    }
}
