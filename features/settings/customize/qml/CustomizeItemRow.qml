import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// One card: the leading view, the icon tile, the title over the subtitle, the trailing control. With
// `tappable` the whole card answers taps.
Item {
    id: root

    required property WindowTheme theme
    property string icon
    property string title
    property string subtitle
    property bool active: true
    property bool tappable: false
    property Component leading: null
    property Component trailing: null

    signal tapped()

    implicitHeight: card.height + 8

    Rectangle {
        id: card

        x: 20
        y: 4
        width: root.width - 40
        height: content.implicitHeight + 24
        radius: 12
        color: mouse.pressed && root.tappable ? Qt.tint(root.theme.surface, root.theme.pressedOverlay)
                                              : root.theme.surface
        border.width: 1
        border.color: root.theme.divider

        Behavior on color {
            ColorAnimation { duration: 200 }
        }

        MouseArea {
            id: mouse

            anchors.fill: parent
            enabled: root.tappable
            cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: root.tapped()
        }

        Row {
            id: content

            x: 16
            y: 12
            width: card.width - 32
            spacing: 0

            ComponentHost {
                id: leadingHost

                anchors.verticalCenter: parent.verticalCenter
                component: root.leading
            }
            Item {
                width: root.leading !== null ? 12 : 0
                height: 1
            }
            CustomizeIconTile {
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                icon: root.icon
                active: root.active
            }
            Item {
                width: 16
                height: 1
            }
            Column {
                width: content.width - leadingHost.width - (root.leading !== null ? 12 : 0) - 56 - trailingHost.width
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    objectName: "customizeRowTitle"
                    width: parent.width
                    text: root.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: root.theme.textFont("rowTitle", { weight: root.active ? Font.Medium : Font.Normal })
                    color: root.active ? root.theme.ink : root.theme.inkSecondary
                }
                Text {
                    objectName: "customizeRowSubtitle"
                    width: parent.width
                    text: root.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: root.theme.textFont("caption")
                    color: root.theme.inkSecondary
                }
            }
            ComponentHost {
                id: trailingHost

                anchors.verticalCenter: parent.verticalCenter
                component: root.trailing
            }
        }
    }
}
