import QtQuick
import Quellory.Ui.Controls

// The preview card of the mention under the pointer in a row's title, in the window's overlay. The
// row makes it only while the card is open, so rows without an open card carry none.
MentionCard {
    id: card

    // The row's preview state: `mention` ({name, kindLabel, kindGlyph, kindColor}), `chip` (the
    // mention's box in overlay coordinates) and `open()`.
    required property var preview
    required property MentionHover hover
    required property Item overlay
    readonly property var placement: ControlsStyle.mentionCardPlacement(
        card.preview.chip, Qt.size(card.overlay.width, card.overlay.height), card.height)

    objectName: "rowMentionCard"
    parent: card.overlay
    z: 1000
    x: card.placement.x
    y: card.placement.y
    name: card.preview.mention.name ?? ""
    kindColor: card.preview.mention.kindColor ?? card.theme.accent
    kindLabel: card.preview.mention.kindLabel ?? ""
    kindGlyph: card.preview.mention.kindGlyph ?? ""
    tappable: true
    onEntered: card.hover.cardEntered()
    onExited: card.hover.cardExited()
    onTapped: card.preview.open()
}
