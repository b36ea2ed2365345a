import QtQuick
import Quellory.Ui.Theme

// "Add task (Q)": opens the quick-add composer with the view's own defaults, which the view
// supplies when it handles `activated`.
HeaderGlyphButton {
    objectName: "addTaskButton"
    glyph: 0xF537
    tooltip: "Add task (Q)"
}
