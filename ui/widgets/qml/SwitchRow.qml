import QtQuick
import Quellory.Ui.Theme

// A settings row with a switch: title, optional subtitle, the switch at the end. A tap anywhere asks
// the SwitchRowModel for the opposite value; without a change callback it neither highlights nor
// reacts.
Item {
    id: root

    required property WindowTheme theme
    // A SwitchRowModel.
    required property var model
    property string title: ""
    property string subtitle: ""
    property string badge: ""

    implicitHeight: Math.max(48, column.implicitHeight + 24)
    // The whole row is the switch: a keyboard stop that Space or Enter flips, and a check box to a
    // screen reader, whose toggle flips it as a tap does.
    activeFocusOnTab: root.model.interactive
    Accessible.role: Accessible.CheckBox
    Accessible.name: root.title
    Accessible.description: root.subtitle
    Accessible.checkable: true
    Accessible.checked: root.model.value
    Accessible.onToggleAction: root.model.tap()
    Accessible.onPressAction: root.model.tap()
    Keys.onPressed: event => {
        if ((event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
                && (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            root.model.tap()
            event.accepted = true
        }
    }

    Rectangle {
        objectName: "switchRowHighlight"
        anchors.fill: parent
        radius: 8
        color: Qt.alpha(root.theme.ink, 0.03)
        opacity: mouse.containsMouse && root.model.interactive ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 160 } }
    }
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        visible: root.activeFocus
        radius: 8
        color: "transparent"
        border.width: 2
        border.color: root.theme.accent
    }
    Column {
        id: column
        anchors.left: parent.left
        anchors.right: track.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Row {
            width: parent.width
            spacing: 6
            Text {
                width: Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + 6 : 0))
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: root.theme.textFont("rowTitle")
                color: root.theme.ink
            }
            // The optional trailing badge: a small pill after the title.
            Rectangle {
                id: badge
                objectName: "switchRowBadge"
                visible: root.badge.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: badgeText.implicitWidth + 12
                height: badgeText.implicitHeight + 4
                radius: height / 2
                color: root.theme.subtleTint
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: root.badge
                    textFormat: Text.PlainText
                    font: root.theme.textFont("micro", { weight: Font.Bold })
                    color: root.theme.inkSecondary
                }
            }
        }
        Text {
            width: parent.width
            visible: root.subtitle.length > 0
            text: root.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: root.theme.textFont("caption")
            color: root.theme.inkSecondary
        }
    }
    Rectangle {
        id: track
        objectName: "switchTrack"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 20
        radius: 10
        color: root.model.value ? root.theme.accent : root.theme.divider
        Rectangle {
            width: 16
            height: 16
            radius: 8
            y: 2
            x: root.model.value ? parent.width - width - 2 : 2
            color: root.theme.surface
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.model.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.model.tap()
    }
}
