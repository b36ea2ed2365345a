import QtQuick
import Quellory.Ui.Pickers
import Quellory.Ui.Theme

// A count beside a row's label: the number with thousands separators in the small tertiary ink,
// read aloud with its noun ("1,234 people").
Text {
    id: root

    required property WindowTheme theme
    property int count: 0
    property string noun: "item"
    // Empty: the noun with an "s".
    property string plural: ""

    text: CountWords.shown(root.count)
    textFormat: Text.PlainText
    color: root.theme.inkTertiary
    font: root.theme.textFont("micro")
    Accessible.role: Accessible.StaticText
    Accessible.name: CountWords.spoken(root.count, root.noun, root.plural)
}
