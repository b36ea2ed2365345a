pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Ui.Theme

// Two pulsing bars while a list of the panel loads, announced as "Loading " and the noun.
Column {
    id: bars

    required property WindowTheme theme
    property string noun
    property real firstWidth: 164
    property real secondWidth: 132
    property real padding: 12

    topPadding: bars.padding
    bottomPadding: bars.padding
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: "Loading " + bars.noun

    Repeater {
        model: [bars.firstWidth, bars.secondWidth]

        delegate: Rectangle {
            id: bar

            required property real modelData

            width: bar.modelData
            height: 10
            radius: 5
            color: bars.theme.surfaceSunken
        }
    }
}
