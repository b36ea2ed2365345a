import QtQuick
import Quellory.Ui.Theme

// A destination's count: drawn above 0, in the warning colour while some of it is overdue.
Text {
    id: badge

    required property WindowTheme theme
    // The theme\'s text styles by name.
    readonly property var fonts: theme.fonts
    required property int count
    required property int overdueCount
    required property string accessibleText

    visible: count > 0
    text: count
    textFormat: Text.PlainText
    font: badge.fonts.caption
    color: overdueCount > 0 ? theme.warning : theme.inkTertiary
    Accessible.name: accessibleText
}
