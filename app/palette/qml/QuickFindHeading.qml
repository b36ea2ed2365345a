import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A heading line of quick find's list, with an optional action on the right ("Clear").
Item {
    id: root

    property var entry: ({})
    property WindowTheme theme: null

    signal actionClicked()

    height: visible ? 28 : 0

    Text {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        text: root.entry.label ?? ""
        textFormat: Text.PlainText
        font: root.theme ? root.theme.textFont("micro", { weight: Font.DemiBold }) : Qt.font({ weight: Font.Normal })
        color: root.theme ? root.theme.inkTertiary : "transparent"
    }
    Text {
        objectName: "quickFindHeadingAction"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: (root.entry.action ?? "").length > 0
        text: root.entry.action ?? ""
        textFormat: Text.PlainText
        font: root.theme ? root.theme.textFont("micro") : Qt.font({ weight: Font.Normal })
        color: root.theme ? root.theme.inkSecondary : "transparent"
        activeFocusOnTab: visible
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: root.actionClicked()
        Keys.onPressed: event => {
            if (FocusSteps.presses(event.key, event.modifiers)) {
                root.actionClicked()
                event.accepted = true
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.actionClicked()
        }
        FocusRing {
            theme: root.theme
            shown: parent.activeFocus
            outset: 4
            radius: 4
        }
    }
}
