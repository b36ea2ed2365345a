import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A titled group of sections: the icon, the title in upper case and a thin rule to the end of the
// line, then the sections 12 apart, inset 20 on both sides. 24 above the header, 8 below it.
Column {
    id: root

    required property WindowTheme theme
    property string title: ""
    property string icon: ""
    default property alias sections: body.data

    spacing: 0

    Item { width: 1; height: 24 }
    Row {
        id: header
        objectName: "settingsCategoryHeader"
        x: 20
        width: root.width - 40
        height: 20
        spacing: 8

        SettingsIcon {
            id: leadIcon
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            icon: root.icon
            size: 16
        }
        SpokenText {
            id: caption
            objectName: "settingsCategoryTitle"
            heading: true
            Accessible.name: root.title
            anchors.verticalCenter: parent.verticalCenter
            text: root.title.toUpperCase()
            textFormat: Text.PlainText
            font: root.theme.textFont("sectionCaps", { weight: Font.Bold, letterSpacing: 1.2 })
            color: root.theme.inkSecondary
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, header.width - caption.width - (leadIcon.visible ? leadIcon.width + 8 : 0) - 8)
            height: 1
            color: root.theme.divider
        }
    }
    Item { width: 1; height: 8 }
    Column {
        id: body
        x: 20
        width: root.width - 40
        spacing: 12
    }
}
