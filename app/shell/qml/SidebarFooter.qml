pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Ui.Controls
import Quellory.App.Shell
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The wide sidebar's footer: the account button (opens the account menu), a short divider, sync,
// Scratch Pad, Settings and "Go to…", spread evenly.
Item {
    id: footer

    required property SidebarModel model
    required property WindowTheme theme
    // The sync button with its queued count, made by the window.
    property Component syncButton: null

    objectName: "sidebarFooter"
    implicitHeight: 52

    // A 20-pixel icon in a 40-pixel square: ink on the accent tint while active, else the secondary
    // ink; the account button turns from the muted ink to ink under the pointer.
    component IconButton: Rectangle {
        id: button

        required property string iconText
        required property string accessibleName
        property string tooltip: ""
        property bool selected: false
        property color restColor: footer.theme.inkSecondary

        signal tapped

        width: 40
        height: 40
        radius: 8
        color: button.selected ? footer.theme.accentTint : (hover.containsMouse ? footer.theme.hoverOverlay : "transparent")
        Accessible.role: Accessible.Button
        Accessible.name: accessibleName
        activeFocusOnTab: true
        Accessible.onPressAction: button.tapped()
        Keys.onPressed: event => {
            if (FocusSteps.presses(event.key, event.modifiers)) {
                button.tapped();
                event.accepted = true;
            }
        }

        FocusRing {
            theme: footer.theme
            shown: button.activeFocus
        }

        Text {
            anchors.centerIn: parent
            font.family: ShellMetrics.iconFontFamily
            font.pixelSize: 20
            text: button.iconText
            textFormat: Text.PlainText
            color: button.selected || (hover.containsMouse && button.restColor !== footer.theme.inkSecondary)
                   ? footer.theme.ink : button.restColor
        }

        MouseArea {
            id: hover

            anchors.fill: parent
            hoverEnabled: true
            onClicked: button.tapped()
        }

        ToolTip.visible: tooltip !== "" && hover.containsMouse
        ToolTip.text: tooltip
    }

    Row {
        id: buttons

        x: 12
        y: 6
        width: footer.width - 24
        // Account, the short divider, sync and the three buttons.
        spacing: Math.max(0, (width - 5 * 40 - 1) / 5)

        IconButton {
            id: account

            objectName: "footerButton_account"
            accessibleName: "Account"
            tooltip: "Account"
            restColor: footer.theme.inkMuted
            // The font's person glyph.
            iconText: "\ue7fd"
            onTapped: menu.open()

            AccountMenu {
                id: menu

                y: -implicitHeight - 4
                model: footer.model
                theme: footer.theme
            }
        }

        Rectangle {
            objectName: "footerDivider"
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 20
            color: footer.theme.divider
        }

        // The button keeps its own padding and badge; it is centred on its place in the row.
        Item {
            objectName: "footerButton_sync"
            width: 40
            height: 40

            Loader {
                anchors.centerIn: parent
                active: footer.syncButton !== null
                sourceComponent: footer.syncButton
            }
        }

        Repeater {
            model: footer.model.footerRows

            delegate: IconButton {
                required property var modelData

                objectName: "footerButton_" + modelData.destination
                accessibleName: modelData.label
                tooltip: modelData.tooltip
                selected: modelData.selectable !== false
                          && footer.model.destinationActive(modelData.destination, footer.model.location)
                iconText: selected ? modelData.selectedIconText : modelData.iconText
                onTapped: {
                    if (modelData.destination === "goTo")
                        footer.model.openPalette();
                    else
                        footer.model.openDestination(modelData.destination);
                }
            }
        }
    }
}
