import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// One mention in running text: a tinted "@name" pill, parts matching a search highlighted. Resting
// on it for 300 ms opens its preview card in the window's overlay; the card stays while the pointer
// moves onto it and closes 150 ms after the pointer left both. With `tappable`, clicking the chip
// or the card reports `tapped`.
Rectangle {
    id: root

    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: root.theme.fonts
    required property string name
    property color kindColor: root.theme.accent
    property string kindLabel: ""
    property string kindGlyph: ""
    property bool tappable: false
    // [[start, end], ...] into the label ("@" included), sorted and apart.
    property var highlightRanges: []
    property font labelFont: root.fonts.bodyMedium
    readonly property string label: ControlsStyle.mentionLabel(root.name)
    readonly property bool cardOpen: hover.cardOpen

    signal tapped()

    implicitWidth: labelText.implicitWidth + 12
    implicitHeight: labelText.implicitHeight + 4
    radius: 4
    color: Qt.alpha(root.kindColor, hover.hovered ? 0.20 : 0.12)
    Accessible.role: root.tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: root.label

    Behavior on color {
        ColorAnimation { duration: 150 }
    }

    MentionHover {
        id: hover
    }

    Text {
        id: labelText

        objectName: "mentionLabel"
        anchors.centerIn: parent
        text: ControlsStyle.highlightMarkup(root.label, root.highlightRanges, root.theme.ink)
        // escaped markup: ControlsStyle.highlightMarkup escapes every run of the label
        textFormat: Text.StyledText
        font.family: root.labelFont.family
        font.pixelSize: root.labelFont.pixelSize
        font.weight: Font.Medium
        color: root.theme.ink
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onEntered: hover.chipEntered()
        onExited: hover.chipExited()
        onClicked: if (root.tappable) root.tapped()
    }

    MentionCard {
        id: card

        readonly property Item overlay: root.Window.contentItem
        readonly property var placement: card.overlay && hover.cardOpen
            ? ControlsStyle.mentionCardPlacement(
                  Qt.rect(root.mapToItem(card.overlay, 0, 0).x, root.mapToItem(card.overlay, 0, 0).y, root.width, root.height),
                  Qt.size(card.overlay.width, card.overlay.height), card.height)
            : ({})

        objectName: "mentionCard"
        parent: card.overlay
        z: 1000
        visible: hover.cardOpen && card.overlay !== null
        x: card.placement.x ?? 0
        y: card.placement.y ?? 0
        theme: root.theme
        name: root.name
        kindColor: root.kindColor
        kindLabel: root.kindLabel
        kindGlyph: root.kindGlyph
        tappable: root.tappable
        onEntered: hover.cardEntered()
        onExited: hover.cardExited()
        onTapped: {
            hover.close()
            root.tapped()
        }
    }
}
