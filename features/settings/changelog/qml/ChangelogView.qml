import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The changelog in its reading surface: the Markdown box, at most 55 % of the window's height.
Item {
    id: root

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    property var stack: null

    implicitWidth: 520
    implicitHeight: panel.implicitHeight

    MarkdownTextBox {
        id: panel

        objectName: "changelogText"
        width: root.width
        theme: root.theme
        markdown: root.content.changelogText ?? ""
        maxHeight: (root.Window.window ? root.Window.window.height : 800) * 0.55
    }
}
