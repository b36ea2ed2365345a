import QtQuick
import Quellory.Ui.Layout
import Quellory.Ui.Theme

// A customise page: header with back, the description, the sections, then the reset control; one
// scrolling column at most 720 wide.
PageScaffold {
    id: root

    scrollView: list

    property string title
    property string description
    default property alias sections: sectionColumn.data

    signal backRequested()
    signal resetRequested()

    color: root.theme.background

    Flickable {
        id: list

        objectName: "customizeList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: page.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: page

            x: Math.max(0, (list.width - width) / 2)
            width: Math.min(list.width, 720)

            Item {
                width: page.width
                height: 64

                BackIconButton {
                    objectName: "customizeBack"
                    theme: root.theme
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    customAction: true
                    onActivated: root.backRequested()
                }
                Text {
                    objectName: "customizeTitle"
                    x: 56
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.title
                    textFormat: Text.PlainText
                    font: root.theme.textFont("titleLarge")
                    color: root.theme.ink
                }
            }

            Text {
                x: 20
                width: page.width - 40
                bottomPadding: 24
                text: root.description
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: root.theme.textFont("bodyMedium", { letterSpacing: 0.25 })
                color: root.theme.inkSecondary
            }

            Column {
                id: sectionColumn

                width: page.width
            }

            Item {
                width: 1
                height: 32
            }

            ResetToDefaultsButton {
                x: 20
                width: page.width - 40
                theme: root.theme
                onActivated: root.resetRequested()
            }

            Item {
                width: 1
                height: 32
            }
        }
    }
}
