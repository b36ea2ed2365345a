import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// One action on the assistant's permission settings: its phrase, taking the free width, and the
// drop-down of its level, centred in a row with 4 pixels above and below.
Item {
    id: root

    required property WindowTheme theme
    // The action's phrase, as the tool catalogue words it ("Create task").
    property string actionLabel: ""
    property string level: "ask"

    signal levelChosen(string level)

    implicitHeight: Math.max(phrase.implicitHeight, dropdown.implicitHeight) + 8
    implicitWidth: phrase.implicitWidth + 12 + dropdown.implicitWidth

    Text {
        id: phrase

        objectName: "permissionAction"
        anchors.left: parent.left
        anchors.right: dropdown.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: root.actionLabel
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: root.theme.textFont("bodyMedium")
        lineHeight: 1.43
        color: root.theme.ink
    }

    ActionPermissionDropdown {
        id: dropdown

        objectName: "permissionDropdown"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        theme: root.theme
        level: root.level
        onLevelChosen: (chosen) => root.levelChosen(chosen)
    }
}
