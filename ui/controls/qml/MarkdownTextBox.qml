import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// A Markdown text in a box at most `maxHeight` tall whose content scrolls, 10 px kept free on the
// right. Raw HTML is left out and images show as their alternative text; a link is passed on
// through `linkOpened` only when it is a web or mail address.
Flickable {
    id: root

    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: root.theme.fonts
    property string markdown: ""
    property real maxHeight: 320

    signal linkOpened(string url)

    implicitWidth: 360
    implicitHeight: Math.min(root.maxHeight, body.implicitHeight)
    height: implicitHeight
    contentWidth: width
    contentHeight: body.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentHeight > height

    Text {
        id: body

        objectName: "markdownBody"
        width: root.width - 10
        wrapMode: Text.Wrap
        text: ControlsStyle.markdownStyledText(root.markdown, root.theme.ink)
        // escaped markup: markdownToStyledText escapes every piece of source text and drops raw HTML
        textFormat: Text.StyledText
        lineHeight: 1.5
        linkColor: root.theme.accent
        font.family: root.fonts.bodyMedium.family
        // 13.5 px in the document's own style; pixel sizes of the item are whole.
        font.pixelSize: 13
        color: root.theme.inkSecondary
        onLinkActivated: link => {
            const target = ControlsStyle.markdownLinkTarget(link)
            if (target.length > 0)
                root.linkOpened(target)
        }

        HoverHandler {
            cursorShape: body.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }
}
