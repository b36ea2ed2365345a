import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The side panel's header row: back (for a task or a note), the kind's icon and title, then
// "Open full view" and the collapse button.
Item {
    id: header

    required property DetailPanelDock dock
    required property WindowTheme theme

    implicitHeight: 44

    component HeaderButton: Pressable {
        id: button

        property string glyph

        width: 28
        height: 28
        borderRadius: 6
        hoverColor: button.theme.surfaceSunken
        tooltip: button.label

        Text {
            width: button.width
            height: button.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: button.glyph
            textFormat: Text.PlainText
            font.family: button.theme.iconFontFamily
            font.pixelSize: 18
            color: button.theme.inkSecondary
        }
    }

    Row {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        HeaderButton {
            objectName: "detailPanelBack"
            visible: header.dock.hasBack
            anchors.verticalCenter: parent.verticalCenter
            theme: header.theme
            glyph: "\ue5c4"
            label: header.dock.backLabel
            onActivated: header.dock.back()
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: header.dock.icon
            textFormat: Text.PlainText
            font.family: header.theme.iconFontFamily
            font.pixelSize: 16
            color: header.theme.inkSecondary
        }

        Text {
            objectName: "detailPanelTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: header.dock.title
            textFormat: Text.PlainText
            font: header.theme.textFont("labelLarge", { weight: Font.Bold })
            color: header.theme.ink
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        HeaderButton {
            objectName: "detailPanelOpenFull"
            visible: header.dock.canOpenFullView
            theme: header.theme
            glyph: "\ue5d0"
            label: header.dock.openFullViewLabel
            onActivated: header.dock.openFullView()
        }

        HeaderButton {
            objectName: "detailPanelCollapse"
            theme: header.theme
            glyph: "\ue5e1"
            label: header.dock.collapseLabel
            onActivated: header.dock.collapse()
        }
    }
}
