import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// A one-line notice over the map with its remedy: the icon, the message and a text button. Below
// 360 px, or when large text is on, the button takes a line of its own under the message.
Item {
    id: notice

    required property WindowTheme theme
    property int icon: 0xE88E
    property string message
    property string actionLabel

    signal actionTriggered()

    readonly property bool narrow: notice.width < 360 || ControlsStyle.isLargeText(largeTextProbe.height)
    readonly property bool hasAction: notice.actionLabel.length > 0

    implicitHeight: notice.narrow && notice.hasAction ? line.height + action.height
                                                      : Math.max(line.height, notice.hasAction ? action.height : 0)

    FontMetrics {
        id: largeTextProbe

        font: notice.theme.textFont("dialogTitle")
    }

    Row {
        id: line

        width: notice.narrow || !notice.hasAction ? notice.width : notice.width - action.width
        anchors.verticalCenter: notice.narrow ? undefined : parent.verticalCenter
        spacing: 4

        Text {
            id: glyph

            text: notice.theme.iconText(notice.icon)
            textFormat: Text.PlainText
            font.family: notice.theme.iconFontFamily
            font.pixelSize: 14
            color: notice.theme.inkTertiary
        }
        Text {
            objectName: notice.objectName + "Text"
            width: line.width - glyph.width - line.spacing
            text: notice.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: notice.narrow ? 1000 : 2
            elide: Text.ElideRight
            color: notice.theme.inkTertiary
            font: notice.theme.textFont("micro", { weight: Font.Bold })
        }
    }

    Pressable {
        id: action

        objectName: notice.objectName + "Action"
        visible: notice.hasAction
        theme: notice.theme
        x: notice.width - width
        y: notice.narrow ? line.height : (notice.height - height) / 2
        width: Math.max(44, actionText.implicitWidth + 16)
        height: 44
        borderRadius: 8
        hoverColor: notice.theme.surfaceSunken
        label: notice.actionLabel + ": " + notice.message
        onActivated: notice.actionTriggered()

        Text {
            id: actionText

            text: notice.actionLabel
            textFormat: Text.PlainText
            color: notice.theme.accent
            font: notice.theme.textFont("labelLarge")
        }
    }
}
