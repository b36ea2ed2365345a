import QtQuick
import Quellory.Ui.Sync
import QtQuick.Controls.Basic

// Queued changes on a badge, a turning icon while a sync runs; a tap asks for a sync.
AbstractButton {
    id: button

    required property SyncButtonViewModel viewModel
    // The icon's angle while syncing; at rest the icon stands upright.
    property real spinAngle
    // The keyboard focus ring's colour (the theme's accent).
    property color focusColor: palette.highlight

    padding: viewModel.padding
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.text: viewModel.tooltip
    Accessible.name: viewModel.tooltip

    onClicked: viewModel.sync()

    NumberAnimation {
        target: button
        property: "spinAngle"
        running: button.viewModel.syncing
        from: 0
        to: 360
        duration: button.viewModel.rotationPeriodMs
        loops: Animation.Infinite
    }

    background: Rectangle {
        radius: button.viewModel.cornerRadius
        color: Qt.rgba(0, 0, 0, button.viewModel.backgroundOpacity)
        border.width: button.visualFocus ? 2 : 0
        border.color: button.focusColor
    }

    contentItem: Item {
        implicitWidth: button.viewModel.iconSize
        implicitHeight: button.viewModel.iconSize

        Text {
            objectName: "syncIcon"
            anchors.centerIn: parent
            text: button.viewModel.icon
            textFormat: Text.PlainText
            font.family: button.viewModel.iconFontFamily
            font.pixelSize: button.viewModel.iconSize
            rotation: button.viewModel.syncing ? button.spinAngle : 0
        }

        Text {
            objectName: "badge"
            visible: button.viewModel.badgeVisible
            anchors.horizontalCenter: parent.right
            anchors.verticalCenter: parent.top
            leftPadding: 4
            rightPadding: 4
            text: button.viewModel.badgeText
            textFormat: Text.PlainText
            font: button.viewModel.badgeFont
            color: button.viewModel.badgeInk

            Rectangle {
                z: -1
                anchors.fill: parent
                radius: height / 2
                color: button.viewModel.badgeFill
            }
        }
    }
}
