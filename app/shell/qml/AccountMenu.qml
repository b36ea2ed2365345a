pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.App.Shell
import Quellory.Ui.Theme

// The account menu: the user's e-mail (else name) as its header, then "View profile", "Settings"
// and "Sign out". `navigating` is emitted before an item goes anywhere, so a drawer can close first.
Popup {
    id: menu

    required property SidebarModel model
    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: theme.fonts

    signal navigating

    objectName: "accountMenu"
    width: 220
    padding: 6
    modal: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 10
        color: menu.theme.surfaceRaised
        border.color: menu.theme.border
    }

    Column {
        Text {
            width: menu.availableWidth
            leftPadding: 10
            topPadding: 6
            bottomPadding: 6
            text: menu.model.accountMenuTitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: menu.fonts.caption
            color: menu.theme.inkTertiary
        }

        Repeater {
            model: menu.model.accountMenuItems

            delegate: Rectangle {
                id: item

                required property var modelData

                objectName: "accountMenuItem_" + modelData.key
                width: menu.availableWidth
                height: menu.theme.rowHeight
                radius: 6
                color: itemMouse.containsMouse ? menu.theme.hoverOverlay : "transparent"
                Accessible.role: Accessible.MenuItem
                Accessible.name: modelData.label

                Text {
                    id: itemIcon

                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    font.family: ShellMetrics.iconFontFamily
                    font.pixelSize: 18
                    text: item.modelData.iconText
                    textFormat: Text.PlainText
                    color: menu.theme.inkSecondary
                }

                Text {
                    anchors.left: itemIcon.right
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.modelData.label
                    textFormat: Text.PlainText
                    font: menu.fonts.rowTitle
                    color: menu.theme.ink
                }

                MouseArea {
                    id: itemMouse

                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        menu.close();
                        if (item.modelData.key !== "signout")
                            menu.navigating();
                        menu.model.chooseAccountItem(item.modelData.key);
                    }
                }
            }
        }
    }
}
