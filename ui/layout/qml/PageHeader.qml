pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The header that opens a page: the title block (title, subtitle, extras), the progress, the
// actions and, on compact windows, the icon row with Search and Menu, over a hairline. Compact
// windows place them with SlottedHeaderLayout; wider ones stack the progress and actions under the
// title below 380 px and put them side by side only when the title leaves room. Beside a collapsed
// sidebar the content moves right to clear the sidebar's expand control.
Item {
    id: root

    required property WindowTheme theme
    property string title
    property string subtitle
    // Views under the subtitle.
    property Component extra: null
    // Counts of -1 stand for none; the row shows when the total is at least 1.
    property int done: -1
    property int total: -1
    property bool loading: false
    property Component customProgress: null
    property Component actions: null
    property bool showSearch: false
    property real leftPadding: 20
    property real topPadding: 16
    property real rightPadding: 20
    property real bottomPadding: 0
    property bool sidebarCollapsed: false
    // Inside the column that carries the window's title strip (its strip holds the expand button).
    property bool underTitleStrip: false

    readonly property string progressSlot: LayoutRules.headerProgressSlot(root.done, root.total, root.loading)
    readonly property bool hasProgress: root.progressSlot !== "custom" || root.customProgress !== null
    readonly property real minTitleWidth: LayoutRules.textWidth(root.theme.textFont("heroTitle"), root.title)
    readonly property real leftInset: LayoutRules.collapsedSidebarInset(root.theme.compact, root.underTitleStrip,
                                                                        root.sidebarCollapsed, root.leftPadding)
    property real animatedInset: root.leftInset

    signal searchRequested
    signal menuRequested

    implicitHeight: root.topPadding + bodyLoader.height + 16 + 1 + root.bottomPadding
    Accessible.ignored: true

    Behavior on animatedInset {
        enabled: !root.theme.reducedMotion

        NumberAnimation {
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
    }

    component TitleBlock: Item {
        id: block

        implicitWidth: Math.max(titleText.implicitWidth, subtitleText.visible ? subtitleText.implicitWidth : 0,
                                extraHost.implicitWidth)
        implicitHeight: titleText.height + (subtitleText.visible ? 4 + subtitleText.height : 0) + extraHost.height

        Text {
            id: titleText

            objectName: "pageHeaderTitle"
            width: block.width
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: root.theme.ink
            font: root.theme.textFont("heroTitle")
            Accessible.role: Accessible.Heading
            Accessible.name: root.title
        }
        Text {
            id: subtitleText

            objectName: "pageHeaderSubtitle"
            visible: root.subtitle.length > 0
            y: titleText.height + 4
            width: block.width
            text: root.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeight: 1.2
            color: root.theme.inkTertiary
            font: root.theme.textFont("panelTitle", { weight: Font.Medium, letterSpacing: 0 })
            Accessible.role: Accessible.StaticText
            Accessible.name: root.subtitle
        }
        ComponentHost {
            id: extraHost

            y: titleText.height + (subtitleText.visible ? 4 + subtitleText.height : 0)
            width: block.width
            height: implicitHeight
            fill: true
            component: root.extra
        }
    }

    // The progress slot: the counts, an invisible row of the same size while loading, or the
    // page's own view.
    component ProgressSlot: ComponentHost {
        component: root.progressSlot !== "custom" ? countsProgress : root.customProgress
    }

    Component {
        id: countsProgress

        HeaderProgress {
            objectName: "pageHeaderProgress"
            theme: root.theme
            loading: root.progressSlot === "loading"
            done: root.progressSlot === "counts" ? root.done : 0
            total: root.progressSlot === "counts" ? root.total : 0
        }
    }

    Component {
        id: compactBody

        SlottedHeaderLayout {
            objectName: "slottedHeader"
            minTitleWidth: root.minTitleWidth
            title: TitleBlock {}
            icons: PageHeaderIconRow {
                theme: root.theme
                showSearch: root.showSearch
                onSearchRequested: root.searchRequested()
                onMenuRequested: root.menuRequested()
            }
            actions: root.actions !== null ? compactActions : null
            progress: root.hasProgress ? compactProgress : null

            ComponentHost {
                id: compactActions

                component: root.actions
            }
            ProgressSlot {
                id: compactProgress
            }
        }
    }

    Component {
        id: regularBody

        Item {
            id: regular

            objectName: "regularHeader"
            readonly property var rules: LayoutRules.regularHeaderBody(regular.width, root.minTitleWidth,
                                                                       root.hasProgress, root.actions !== null)
            readonly property bool hasTrailing: regular.rules.hasTrailing
            readonly property bool stacked: regular.rules.stacked
            readonly property bool sideBySide: regular.rules.sideBySide
            readonly property real topPad: regular.rules.trailingTopPadding
            readonly property real gap: regular.rules.trailingGap
            readonly property real trailingWidth: !regular.hasTrailing ? 0
                : regular.sideBySide ? progressSlot.width + regular.gap + actionsSlot.width
                : Math.max(progressSlot.width, actionsSlot.width)
            readonly property real trailingHeight: !regular.hasTrailing ? 0
                : regular.sideBySide ? Math.max(progressSlot.height, actionsSlot.height)
                : progressSlot.height + regular.gap + actionsSlot.height
            readonly property real trailingX: regular.width - regular.trailingWidth
            readonly property real trailingY: regular.stacked ? titleBlock.height + regular.topPad : regular.topPad

            implicitHeight: regular.stacked
                ? titleBlock.height + (regular.hasTrailing ? regular.topPad + regular.trailingHeight : 0)
                : Math.max(titleBlock.height, regular.hasTrailing ? regular.trailingY + regular.trailingHeight : 0)

            TitleBlock {
                id: titleBlock

                width: regular.stacked || !regular.hasTrailing ? regular.width
                     : Math.max(0, regular.width - 12 - regular.trailingWidth)
                height: implicitHeight
            }
            ProgressSlot {
                id: progressSlot

                objectName: "headerProgressSlot"
                visible: root.hasProgress
                width: visible ? implicitWidth : 0
                height: visible ? implicitHeight : 0
                x: regular.sideBySide ? regular.trailingX : regular.width - width
                y: regular.trailingY + (regular.sideBySide ? (regular.trailingHeight - height) / 2 : 0)
            }
            ComponentHost {
                id: actionsSlot

                objectName: "headerActionsSlot"
                component: root.actions
                width: Math.min(implicitWidth, Math.max(0, regular.width - 12))
                height: implicitHeight
                x: regular.width - width
                y: regular.trailingY + (regular.sideBySide ? (regular.trailingHeight - height) / 2
                                        : (progressSlot.visible ? progressSlot.height + regular.gap : 0))
            }
        }
    }

    ComponentHost {
        id: bodyLoader

        objectName: "pageHeaderBody"
        x: root.leftPadding + root.animatedInset
        y: root.topPadding
        width: Math.max(0, root.width - x - root.rightPadding)
        height: implicitHeight
        fill: true
        component: root.theme.compact ? compactBody : regularBody
    }

    Rectangle {
        objectName: "pageHeaderHairline"
        x: root.leftPadding
        y: bodyLoader.y + bodyLoader.height + 16
        width: Math.max(0, root.width - root.leftPadding - root.rightPadding)
        height: 1
        color: root.theme.divider
    }
}
