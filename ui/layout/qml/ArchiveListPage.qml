pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Layout
import Quellory.Ui.Widgets

// Every archived page of the settings and the trash: a header with the title and count (a back
// control to the settings), then the loading skeleton, the rows, or the empty state, in a column at
// most 720 wide that the wheel scrolls from anywhere over the page.
PageScaffold {
    id: root

    required property ArchiveListPageViewModel model
    // The page's row: a delegate with `required property int index`, usually an ArchiveItemRow.
    property Component rowDelegate: null
    // Beside the header's title, when the page has one (a "Clear trash" button).
    property Component trailingHeader: null
    // The skeleton's view model while loading; none: the space stays empty.
    property SkeletonLoaderModel skeletonModel: null

    signal backRequested(string location)

    maxContentWidth: 720
    scrollView: list

    Flickable {
        id: list

        objectName: "archiveList"
        width: parent.width
        height: parent.height
        contentWidth: width
        contentHeight: page.height
        boundsBehavior: Flickable.StopAtBounds
        interactive: root.model.content !== ArchiveListPageViewModel.Empty
        clip: true

        Column {
            id: page

            width: list.width

            Item {
                id: header

                objectName: "archiveHeader"
                width: page.width
                height: 64

                CompactButton {
                    objectName: "archiveBack"
                    theme: root.theme
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    padding: 9
                    accessibilityLabel: "Back"
                    onClicked: root.backRequested(root.model.backLocation)

                    Text {
                        text: root.theme.iconText(0xF572)
                        textFormat: Text.PlainText
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 18
                        color: root.theme.inkSecondary
                    }
                }

                Column {
                    x: 56
                    width: parent.width - 56 - trailingLoader.width - 20
                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        objectName: "archiveTitle"
                        width: parent.width
                        text: root.model.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: root.theme.textFont("titleLarge")
                        color: root.theme.ink
                    }

                    Text {
                        objectName: "archiveCount"
                        visible: root.model.subtitle.length > 0
                        text: root.model.subtitle
                        textFormat: Text.PlainText
                        font: root.theme.textFont("caption")
                        color: root.theme.inkSecondary
                    }
                }

                // Made in the component's own context, so a page's bound components work here.
                ComponentHost {
                    id: trailingLoader

                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    component: root.trailingHeader
                }
            }

            // A repeater rather than a loader: a bound component cannot be loaded.
            Column {
                objectName: "archiveSkeleton"
                x: 20
                width: page.width - 40
                visible: root.model.content === ArchiveListPageViewModel.Loading && root.skeletonModel !== null

                Repeater {
                    model: parent.visible ? 1 : 0

                    delegate: SkeletonList {
                        width: page.width - 40
                        model: root.skeletonModel
                        theme: root.theme
                        count: 5
                        leading: "circle"
                        leadingSize: 36
                        titleWidth: 150
                        subtitleWidth: 100
                    }
                }
            }

            Column {
                objectName: "archiveRows"
                x: 20
                width: page.width - 40

                Repeater {
                    model: root.model.content === ArchiveListPageViewModel.Items ? root.model.itemCount : 0
                    delegate: ComponentHost {
                        required property int index

                        width: parent ? parent.width : 0
                        fill: true
                        component: root.rowDelegate
                        properties: ({ index: index })
                    }
                }
            }

            Item {
                objectName: "archiveEmpty"
                visible: root.model.content === ArchiveListPageViewModel.Empty
                width: page.width
                height: visible ? Math.max(emptyColumn.implicitHeight, list.height - header.height) : 0

                Column {
                    id: emptyColumn

                    anchors.centerIn: parent
                    spacing: 12

                    Text {
                        objectName: "archiveEmptyIcon"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.model.emptyIcon
                        textFormat: Text.PlainText
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 48
                        color: root.theme.inkMuted
                    }

                    Text {
                        objectName: "archiveEmptyText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.model.emptyText
                        textFormat: Text.PlainText
                        font: root.theme.textFont("bodyLarge")
                        color: root.theme.inkTertiary
                    }
                }
            }
        }
    }
}
