pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// Why Google events are missing, with the one thing to do about it: the icon and message in the
// banner's tone, then its button (under the message when text is scaled large).
Item {
    id: banner

    required property WindowTheme theme
    // The screen model's syncBanner: {state, message, button, accent, icon}; empty shows nothing.
    property var problem: ({})
    readonly property bool shown: problem.message !== undefined
    readonly property color tone: problem.accent === true ? theme.warning : theme.inkSecondary
    readonly property bool stacked: ControlsStyle.isLargeText(largeTextProbe.height)

    signal actionRequested()

    objectName: "calendarSyncBanner"
    visible: shown
    implicitHeight: shown ? layout.implicitHeight + 16 : 0

    FontMetrics {
        id: largeTextProbe

        font: banner.theme.textFont("dialogTitle") // the 17-point style
    }

    Grid {
        id: layout

        x: 0
        y: 8
        width: banner.width
        columns: banner.stacked ? 1 : 2
        columnSpacing: 8
        rowSpacing: 4
        verticalItemAlignment: Grid.AlignVCenter

        Row {
            width: banner.stacked ? layout.width : layout.width - action.width - layout.columnSpacing
            spacing: 8

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: banner.problem.icon ?? ""
                textFormat: Text.PlainText
                font.family: banner.theme.iconFontFamily
                font.pixelSize: 14
                color: banner.tone
            }
            Text {
                objectName: "calendarSyncMessage"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                width: parent.width - 22
                text: banner.problem.message ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: banner.theme.textFont("caption")
                color: banner.tone
            }
        }
        Pressable {
            id: action

            objectName: "calendarSyncAction"
            theme: banner.theme
            label: banner.problem.button ?? ""
            hoverColor: banner.theme.subtleTint
            borderRadius: 6
            minSize: 28

            onActivated: banner.actionRequested()

            Text {
                leftPadding: 8
                rightPadding: 8
                text: action.label
                textFormat: Text.PlainText
                font: banner.theme.textFont("caption", { weight: Font.Bold })
                color: banner.theme.accent
            }
        }
    }
}
