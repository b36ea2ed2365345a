import QtQuick
import Quellory.Ui.Theme

// A centred icon over a title and a message, with an optional filled button: the empty states and
// the failures of the knowledge page.
Column {
    id: root

    required property WindowTheme theme
    property int glyph: 0
    property color glyphColor: root.theme.inkMuted
    property string title
    property string message
    property string actionLabel
    property string actionName: "knowledgeRetry"

    signal action()

    spacing: 10
    topPadding: 48

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.theme.iconText(root.glyph)
        textFormat: Text.PlainText
        color: root.glyphColor
        font.family: root.theme.iconFontFamily
        font.pixelSize: 56
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, root.width)
        visible: root.title.length > 0
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: root.theme.ink
        font: root.theme.textFont("titleMedium")
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, root.width)
        visible: root.message.length > 0
        text: root.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        opacity: 0.6
        color: root.theme.ink
        font: root.theme.textFont("bodyMedium")
    }
    KnowledgeButton {
        objectName: root.actionName
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.actionLabel.length > 0
        theme: root.theme
        text: root.actionLabel
        onActivated: root.action()
    }
}
