import QtQuick
import Quellory.Ui.Layout
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// A screen's title row: Back (when given; on compact windows only when asked), a leading view, the
// title with an optional subtitle, and a trailing view; an optional view under the row.
SidebarAwarePadding {
    id: root

    property string title
    property int titleMaxLines: 1
    property string subtitle
    property Component leading: null
    property Component trailing: null
    property Component bottomView: null
    // Back leads to this location when there is no page below; "" shows no Back.
    property string backFallback
    property bool backOnCompactOnly: false
    property real horizontalPadding: 20
    readonly property bool showBack: root.backFallback.length > 0 && (!root.backOnCompactOnly || root.theme.compact)

    signal backRequested(string fallback)

    leftPadding: root.showBack ? 8 : root.horizontalPadding
    topPadding: 16
    rightPadding: root.horizontalPadding
    bottomPadding: 8

    Column {
        width: parent.width

        Item {
            id: row

            width: parent.width
            height: Math.max(back.visible ? back.height : 0, leadingLoader.height, titleBlock.height,
                             trailingLoader.height)

            BackIconButton {
                id: back

                visible: root.showBack
                anchors.verticalCenter: parent.verticalCenter
                theme: root.theme
                fallback: root.backFallback
                onBackRequested: fallback => root.backRequested(fallback)
            }
            ComponentHost {
                id: leadingLoader

                x: back.visible ? back.width + 8 : 0
                anchors.verticalCenter: parent.verticalCenter
                component: root.leading
            }
            Column {
                id: titleBlock

                x: leadingLoader.x + (leadingLoader.item ? leadingLoader.width + 12 : 0)
                width: Math.max(0, row.width - x - (trailingLoader.item ? trailingLoader.width + 8 : 0))
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Text {
                    objectName: "screenHeaderTitle"
                    width: parent.width
                    text: root.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: root.titleMaxLines
                    elide: Text.ElideRight
                    color: root.theme.ink
                    font: root.theme.textFont("heroTitle")
                    Accessible.role: Accessible.Heading
                    Accessible.name: root.title
                }
                Text {
                    objectName: "screenHeaderSubtitle"
                    visible: root.subtitle.length > 0
                    width: parent.width
                    text: root.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: root.theme.inkSecondary
                    font: root.theme.textFont("caption")
                }
            }
            ComponentHost {
                id: trailingLoader

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                component: root.trailing
            }
        }
        ComponentHost {
            width: parent.width
            fill: true
            component: root.bottomView
        }
    }
}
