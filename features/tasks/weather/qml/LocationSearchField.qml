pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Tasks.Weather
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// The weather's place: the chosen place with a clear button, or the city search with its results.
Column {
    id: root

    required property WindowTheme theme
    required property WeatherSettingsModel model

    spacing: 8

    Connections {
        target: root.model

        function onReleaseFocus() {
            search.clear()
            search.focus = false
        }
    }

    Item {
        width: root.width
        height: 40
        visible: root.model.hasLocation

        Text {
            id: placeIcon

            anchors.verticalCenter: parent.verticalCenter
            text: root.model.placeIcon
            textFormat: Text.PlainText
            font.family: root.theme.iconFontFamily
            font.pixelSize: 18
            color: root.theme.inkSecondary
        }

        Text {
            anchors.left: placeIcon.right
            anchors.leftMargin: 8
            anchors.right: clearButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.model.locationName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: root.theme.textFont("bodyMedium")
            color: root.theme.ink
        }

        HeaderIconButton {
            id: clearButton

            objectName: "clearLocationButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            theme: root.theme
            glyph: ControlIcons.close
            label: "Clear location"
            tooltip: "Clear location"
            onActivated: root.model.clearLocation()
        }
    }

    SearchField {
        id: search

        width: root.width
        visible: !root.model.hasLocation
        activeFocusOnTab: true
        theme: root.theme
        hint: "Search city"
        inputName: "citySearchInput"
        onEdited: text => root.model.setQuery(text)

        AppSpinner {
            theme: root.theme
            anchors.right: parent.right
            anchors.rightMargin: 44
            anchors.verticalCenter: parent.verticalCenter
            visible: root.model.loading
            size: 14
            Accessible.name: "Searching"
        }
    }

    Text {
        width: root.width
        visible: !root.model.hasLocation && root.model.error.length > 0
        text: root.model.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: root.theme.textFont("caption")
        color: root.theme.accent
    }

    Column {
        width: root.width
        visible: !root.model.hasLocation && root.model.results.length > 0

        Repeater {
            model: root.model.results

            delegate: Pressable {
                id: resultRow

                required property var modelData
                required property int index

                objectName: "cityResult" + resultRow.index
                width: root.width
                height: 36
                theme: root.theme
                label: resultRow.modelData.name
                borderRadius: 8
                hoverColor: root.theme.hoverOverlay
                onActivated: root.model.chooseResult(resultRow.index)

                Item {
                    width: resultRow.width
                    height: resultRow.height

                    Text {
                        id: resultIcon

                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.model.placeIcon
                        textFormat: Text.PlainText
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 16
                        color: root.theme.inkSecondary
                    }

                    Text {
                        anchors.left: resultIcon.right
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: resultRow.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: root.theme.textFont("bodyMedium")
                        color: root.theme.ink
                    }
                }
            }
        }
    }
}
