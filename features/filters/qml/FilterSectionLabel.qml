import QtQuick

// A section's name in capitals, 8 above the control it names.
Text {
    property color ink: "#6B6B6B"

    font.pixelSize: 11
    font.bold: true
    font.capitalization: Font.AllUppercase
    font.letterSpacing: 0.6
    color: ink
    bottomPadding: 8
}
