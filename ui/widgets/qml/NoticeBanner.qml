import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The service's current notice as a strip across the top of the window: icon, message and its
// time window, and a dismiss button exactly one platform row square.
Rectangle {
    id: root

    required property NoticeBannerViewModel model
    required property WindowTheme theme

    implicitHeight: row.implicitHeight + root.model.topInset + 16
    color: root.theme.surfaceSunken
    Accessible.role: Accessible.AlertMessage
    Accessible.name: root.model.message

    Binding {
        target: root.model
        property: "windowWidth"
        value: root.theme.windowWidth
    }

    Rectangle {
        objectName: "noticeBannerBorder"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: root.theme.border
    }

    Row {
        id: row

        x: 16
        y: root.model.topInset + 8
        width: root.width - 16 - root.model.rightPadding
        spacing: 0

        Text {
            objectName: "noticeBannerIcon"
            topPadding: root.model.iconOffset
            text: root.theme.iconText(0xF012B)
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: 18
            color: root.theme.inkSecondary
        }

        Item {
            width: 12
            height: 1
        }

        Column {
            id: texts

            width: Math.max(0, row.width - 18 - 12 - 8 - root.model.rowHeight)
            topPadding: root.model.textOffset
            bottomPadding: root.model.textOffset
            spacing: 2

            Text {
                objectName: "noticeBannerMessage"
                width: parent.width
                text: root.model.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: root.theme.textFont("rowTitle")
                color: root.theme.ink
            }

            Text {
                objectName: "noticeBannerWindow"
                visible: root.model.windowText.length > 0
                width: parent.width
                text: root.model.windowText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: root.theme.textFont("caption")
                color: root.theme.inkTertiary
            }
        }

        Item {
            width: 8
            height: 1
        }

        CompactButton {
            objectName: "noticeBannerDismiss"
            theme: root.theme
            width: root.model.rowHeight
            height: root.model.rowHeight
            accessibilityLabel: "Dismiss"
            tooltip: "Dismiss"
            onClicked: root.model.dismiss()

            Text {
                anchors.centerIn: parent
                text: root.theme.iconText(0xE16A)
                textFormat: Text.PlainText
                font.family: root.theme.iconFontFamily
                font.pixelSize: 18
                color: root.theme.inkTertiary
            }
        }
    }
}
