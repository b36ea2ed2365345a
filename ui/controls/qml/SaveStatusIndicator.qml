import QtQuick
import QtQuick.Controls
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The save-status line beside an editor, drawn from its SaveStatus: a failure as a warning icon and
// the message in the accent colour (a button running "Show why" when the host gives one), else
// "Saving…" or "Saved · 3m ago" on one line, else nothing at all (zero size).
Item {
    id: root

    required property SaveStatus status
    required property WindowTheme theme
    // Replace the line's own style (11 px, weight 500, line height 1.45, ink 3) for "Saving…" and
    // "Saved · …", so that the line reads as one with the text beside it.
    property font textFont: theme.textFont("micro")
    property real textLineHeight: 1.45
    property color textColor: theme.inkTertiary
    // The widest the line may grow; longer texts end in an ellipsis.
    property real maximumWidth: 100000

    // The host may let its status go before the line (when its page is taken down).
    readonly property bool shown: status !== null && status.shown
    readonly property bool failed: status !== null && status.kind === "message"
    readonly property bool explainable: status !== null && status.explainable
    readonly property string text: status !== null ? status.text : ""

    implicitWidth: !shown ? 0 : failed ? Math.min(failure.implicitWidth, maximumWidth)
                                              : Math.min(line.implicitWidth, maximumWidth)
    implicitHeight: !shown ? 0 : failed ? failure.implicitHeight : line.implicitHeight
    width: implicitWidth
    height: implicitHeight

    Accessible.role: explainable ? Accessible.Button : Accessible.StaticText
    Accessible.name: status !== null ? status.accessibleLabel : ""
    Accessible.description: explainable ? "Show why" : ""
    Accessible.onPressAction: if (explainable) status.showWhy()

    Text {
        id: line

        objectName: "saveStatusText"
        visible: root.shown && !root.failed
        width: root.width
        text: root.failed ? "" : root.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font: root.textFont
        lineHeight: root.textLineHeight
        color: root.textColor
    }

    Row {
        id: failure

        objectName: "saveStatusFailure"
        visible: root.failed
        width: root.width
        spacing: 4
        ToolTip.visible: root.explainable && pointer.hovered
        ToolTip.text: "Show why"
        ToolTip.delay: 500

        Text {
            id: icon

            anchors.verticalCenter: parent.verticalCenter
            text: ControlIcons.icon(0xF4AE)
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 12
            color: root.theme.accent
        }

        Text {
            objectName: "saveStatusMessage"
            width: Math.min(implicitWidth, root.maximumWidth - icon.width - failure.spacing)
            anchors.verticalCenter: parent.verticalCenter
            text: root.failed ? root.text : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: root.textFont
            color: root.theme.accent
        }

        TapHandler {
            enabled: root.explainable
            onTapped: root.status.showWhy()
        }

        HoverHandler {
            id: pointer

            enabled: root.explainable
            cursorShape: Qt.PointingHandCursor
        }
    }
}
