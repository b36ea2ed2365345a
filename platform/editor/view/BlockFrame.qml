import QtQuick

// What a block type draws around its row's text (a card, say), registered with the editor through
// `blockFrames`: the row gives it the block's key, text and the text's height; it says where the
// text goes inside it and how the text looks. With `hidesText` the row shows the frame alone. The
// row also hands it the editor's body text (`bodyFont`), for text that reads as the block's own.
Item {
    property string blockKey
    property string blockText
    property real textHeight
    property real textLeft
    property real textTop
    property real textRight
    property font textFont
    property font bodyFont
    property color textColor
    property bool hidesText: false

    height: implicitHeight
}
