import QtQuick
import Quellory.Tasks.Weather
import Quellory.Ui.Theme

// A header's weather: the condition's icon and the temperature with its unit ("72°F"); an empty box
// while the forecast has nothing to show.
Item {
    id: root

    required property WindowTheme theme
    required property WeatherLabelModel model

    implicitWidth: root.model.shown ? row.implicitWidth : 0
    implicitHeight: root.model.shown ? row.implicitHeight : 0
    visible: root.model.shown
    Accessible.role: Accessible.StaticText
    Accessible.name: root.model.accessibleLabel

    Row {
        id: row

        spacing: 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.model.icon
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: 14
            color: root.theme.inkMuted
            Accessible.ignored: true
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.model.temperature
            textFormat: Text.PlainText
            font: root.theme.textFont("caption", { weight: Font.Bold })
            color: root.theme.inkMuted
            Accessible.ignored: true
        }
    }
}
