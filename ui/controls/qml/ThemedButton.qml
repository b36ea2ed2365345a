import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Widgets

// The application's push button, in one of the theme's three styles: "text", "outlined" or
// "filled" (the primary action). `tone` recolours a text or outlined label: "secondary" for a quiet
// action such as Cancel, "destructive" for one that deletes. A busy button is disabled and shows a
// spinner in place of its label. `glyph` puts an icon-font glyph before the label.
Button {
    id: button

    required property WindowTheme theme
    property string kind: "text"
    property string tone: "plain"
    property bool busy: false
    property real spinnerSize: 20
    property string glyph: ""
    property int glyphSize: 18

    // A dialog may bind its theme a moment after it is made; until then the button draws nothing.
    readonly property var buttonStyle: !theme ? blankStyle
                                       : kind === "filled" ? theme.filledButton
                                       : kind === "outlined" ? theme.outlinedButton : theme.textButton
    readonly property var blankStyle: ({ foreground: "transparent", background: "transparent", paddingHorizontal: 16,
                                         radius: 8, outline: { width: 0, color: "transparent" }, overlay: "accent",
                                         font: Qt.font({ weight: Font.Medium }) })
    readonly property color labelColor: !theme || kind === "filled" ? buttonStyle.foreground
                                        : tone === "secondary" ? theme.inkSecondary
                                        : tone === "destructive" ? theme.accent : buttonStyle.foreground
    readonly property color markColor: theme ? theme.accent : "transparent"

    enabled: !busy
    focusPolicy: Qt.StrongFocus
    leftPadding: buttonStyle.paddingHorizontal
    rightPadding: buttonStyle.paddingHorizontal
    topPadding: 8
    bottomPadding: 8
    implicitHeight: Math.max(36, implicitContentHeight + topPadding + bottomPadding)
    Accessible.role: Accessible.Button
    Accessible.name: button.text
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    // The label keeps its place while the spinner stands in for it, so the button keeps its width.
    // The content is made at once, as every custom content item is: its id costs no deferral.
    contentItem: Item { // qmllint disable deferred-property-id
        implicitWidth: labelRow.implicitWidth
        implicitHeight: labelRow.implicitHeight

        Row {
            id: labelRow

            anchors.centerIn: parent
            spacing: 6
            opacity: button.busy ? 0 : button.enabled ? 1 : 0.38

            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.glyph.length > 0
                text: button.glyph
                textFormat: Text.PlainText
                color: button.labelColor
                font.family: button.theme ? button.theme.iconFontFamily : ""
                font.pixelSize: button.glyphSize
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                color: button.labelColor
                font: button.buttonStyle.font
            }
        }
        AppSpinner {
            objectName: "progressRing"
            anchors.centerIn: parent
            visible: button.busy
            theme: button.theme
            size: button.spinnerSize
            color: button.labelColor
        }
    }
    background: Rectangle {
        implicitWidth: 64
        radius: button.buttonStyle.radius
        color: button.buttonStyle.background
        opacity: button.kind === "filled" && !button.enabled && !button.busy ? 0.5 : 1
        border.width: button.buttonStyle.outline.width
        border.color: button.tone === "destructive" ? button.markColor : button.buttonStyle.outline.color

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.theme ? button.theme.buttonOverlay(button.buttonStyle.overlay, button.down,
                                                             button.visualFocus, button.hovered)
                                : "transparent"
        }
        // The focus mark sits outside the button, so it shows against a filled button too.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            visible: button.visualFocus
            radius: parent.radius + 3
            color: "transparent"
            border.width: 2
            border.color: button.markColor
        }
    }
}
