import QtQuick
import Quellory.Tasks.Weather
import Quellory.Ui.Theme

// One day's weather in its day header: the condition's icon and the day's highest temperature; an
// empty box when the forecast has no such day.
Item {
    id: root

    required property WindowTheme theme
    required property WeatherLabelModel model

    implicitWidth: root.model.shown ? row.implicitWidth : 0
    implicitHeight: root.model.shown ? row.implicitHeight : 0
    visible: root.model.shown
    Accessible.ignored: true

    Row {
        id: row

        spacing: 5

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.model.icon
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: 13
            color: root.theme.inkMuted
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.model.temperature
            textFormat: Text.PlainText
            font: root.theme.textFont("caption", { weight: Font.Bold })
            color: root.theme.inkMuted
        }
    }
}
