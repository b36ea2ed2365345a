import QtQuick
import Quellory.Ui.Theme

// A section's name in capitals, 8 above the control it names.
Text {
    property WindowTheme theme: null
    property color ink: "transparent"

    font: theme ? theme.textFont("sectionCaps", { capitalization: Font.AllUppercase }) : Qt.font({ weight: Font.Normal })
    color: ink
    bottomPadding: 8
}
