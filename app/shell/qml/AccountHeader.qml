import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The drawer's account card: initial, title and (unless it would repeat the title) e-mail, and a
// chevron. Pressing it opens the account menu under it.
Item {
    id: header

    required property SidebarModel model
    required property WindowTheme theme

    // Before a menu item navigates.
    signal navigating

    objectName: "accountHeader"
    implicitHeight: card.height + 18

    Rectangle {
        id: card

        objectName: "accountCard"
        x: 10
        y: 10
        width: header.width - 20
        height: Math.max(36, texts.implicitHeight) + 20
        radius: 12
        color: header.theme.surface
        Accessible.role: Accessible.Button
        Accessible.name: "Account"
        activeFocusOnTab: true
        Accessible.onPressAction: menu.open()
        Keys.onPressed: event => {
            if (FocusSteps.presses(event.key, event.modifiers)) {
                menu.open();
                event.accepted = true;
            }
        }

        FocusRing {
            theme: header.theme
            shown: card.activeFocus
            radius: card.radius
        }

        Rectangle {
            id: avatar

            x: 10
            width: 36
            height: 36
            radius: 18
            anchors.verticalCenter: parent.verticalCenter
            color: header.theme.surfaceSunken

            Text {
                objectName: "accountInitial"
                anchors.centerIn: parent
                text: header.model.accountInitial
                textFormat: Text.PlainText
                font: header.theme.textFont("rowTitle", { weight: Font.Bold })
                color: header.theme.inkSecondary
            }
        }

        Column {
            id: texts

            anchors.left: avatar.right
            anchors.leftMargin: 12
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "accountTitle"
                width: parent.width
                text: header.model.accountTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                lineHeight: 1.2
                font: header.theme.textFont("rowTitle", { weight: Font.Bold })
                color: header.theme.ink
            }

            Text {
                objectName: "accountEmail"
                width: parent.width
                visible: header.model.accountEmail !== ""
                text: header.model.accountEmail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: header.theme.textFont("caption", { weight: Font.Medium })
                color: header.theme.inkTertiary
            }
        }

        Text {
            id: chevron

            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            font.family: ShellMetrics.iconFontFamily
            font.pixelSize: 20
            text: ShellMetrics.iconText(0xE15F)
            textFormat: Text.PlainText
            color: header.theme.inkTertiary
            transform: Scale {
                origin.x: chevron.width / 2
                xScale: Qt.locale().textDirection === Qt.RightToLeft ? -1 : 1
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: menu.open()
        }

        AccountMenu {
            id: menu

            y: card.height + 4
            model: header.model
            theme: header.theme
            onNavigating: header.navigating()
        }
    }
}
