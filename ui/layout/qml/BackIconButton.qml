import QtQuick
import Quellory.Ui.Theme

// Back: runs the owner's action when it handles `activated`, else asks to go back, or to the
// fallback location when there is nothing to go back to.
HeaderGlyphButton {
    id: root

    // Where Back leads when there is no page below.
    property string fallback
    // Set by an owner that handles `activated` itself.
    property bool customAction: false

    signal backRequested(string fallback)

    objectName: "backButton"
    glyph: 0xF572
    mirrored: true
    glyphColor: root.theme.ink
    tooltip: "Back"
    onActivated: if (!root.customAction) root.backRequested(root.fallback)
}
