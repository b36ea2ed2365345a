pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.App.Shell
import Quellory.Ui.Theme

// The wide sidebar's footer: account (opens the account menu), sync, Scratch Pad, Settings and
// "Go to…", spread evenly.
Item {
    id: footer

    required property SidebarModel model
    required property WindowTheme theme
    // The sync button with its queued count, made by the window.
    property Component syncButton: null

    objectName: "sidebarFooter"
    implicitHeight: theme.rowHeight + 16

    component IconButton: Rectangle {
        id: button

        required property string iconText
        required property string accessibleName
        property string tooltip: ""
        property bool selected: false
        property int iconSize: 18

        signal tapped

        width: footer.theme.rowHeight
        height: width
        radius: 6
        color: hover.containsMouse ? footer.theme.hoverOverlay : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: accessibleName

        Text {
            anchors.centerIn: parent
            font.family: ShellMetrics.iconFontFamily
            font.pixelSize: button.iconSize
            text: button.iconText
            textFormat: Text.PlainText
            color: button.selected ? footer.theme.primary : footer.theme.inkSecondary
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

        readonly property real buttonWidth: footer.theme.rowHeight

        x: 12
        y: 8
        width: footer.width - 24
        spacing: (width - 5 * buttonWidth) / 4

        IconButton {
            id: account

            objectName: "footerButton_account"
            accessibleName: "Account"
            // The font's account_circle glyph.
            iconText: "\ue853"
            onTapped: menu.open()

            AccountMenu {
                id: menu

                y: -implicitHeight - 4
                model: footer.model
                theme: footer.theme
            }
        }

        // The button keeps its own padding and badge; it is centred on its place in the row.
        Item {
            objectName: "footerButton_sync"
            width: buttons.buttonWidth
            height: width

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
                selected: modelData.active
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
