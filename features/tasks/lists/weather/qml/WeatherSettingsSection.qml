import QtQuick
import Quellory.Tasks.Weather
import Quellory.Ui.Theme

// The settings' "Weather" section: the place, the units and the credits.
Column {
    id: root

    required property WindowTheme theme
    required property WeatherSettingsModel model

    spacing: 12

    Column {
        width: root.width
        spacing: 2

        Text {
            text: "Weather"
            textFormat: Text.PlainText
            font: root.theme.textFont("titleSmall")
            color: root.theme.ink
        }

        Text {
            width: root.width
            text: "Shown on Today, Tomorrow, and Next 7 Days."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: root.theme.textFont("caption")
            color: root.theme.inkSecondary
        }
    }

    LocationSearchField {
        width: root.width
        theme: root.theme
        model: root.model
    }

    WeatherUnitSelector {
        width: root.width
        theme: root.theme
        model: root.model
    }

    WeatherAttributions {
        width: root.width
        theme: root.theme
        model: root.model
    }
}
