pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Weather
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The two source credits, each opening its source's page.
Column {
    id: root

    required property WindowTheme theme
    required property WeatherSettingsModel model

    spacing: 4

    Repeater {
        model: root.model.credits

        delegate: Pressable {
            id: credit

            required property var modelData
            required property int index

            theme: root.theme
            label: credit.modelData.text
            borderRadius: 4
            onActivated: root.model.openCredit(credit.index)

            Text {
                text: credit.modelData.text
                textFormat: Text.PlainText
                font: root.theme.textFont("caption", { underline: credit.hovered })
                color: root.theme.inkTertiary
            }
        }
    }
}
