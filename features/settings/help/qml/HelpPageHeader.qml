import QtQuick
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// A help page's header: back and the title.
Item {
    id: root

    required property WindowTheme theme
    property string title

    signal backRequested()

    height: 64

    BackIconButton {
        objectName: "helpBack"
        theme: root.theme
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        customAction: true
        onActivated: root.backRequested()
    }

    Text {
        objectName: "helpTitle"
        x: 56
        width: parent.width - 76
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: root.theme.textFont("titleLarge")
        color: root.theme.ink
    }
}
