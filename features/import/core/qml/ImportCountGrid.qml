pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// Count tiles two to a row, 12 apart: the kind's icon, the count and the kind's plural label.
Grid {
    id: root

    required property WindowTheme theme
    property var tiles: []

    columns: 2
    columnSpacing: 12
    rowSpacing: 12

    Repeater {
        model: root.tiles

        Rectangle {
            id: tile

            required property var modelData

            objectName: "importCount_" + tile.modelData.kind
            width: (root.width - 12) / 2
            height: 84
            radius: 12
            color: root.theme.surface
            border.width: 1
            border.color: root.theme.divider

            SettingsIcon {
                x: 14
                y: 14
                theme: root.theme
                icon: tile.modelData.icon
                size: 20
            }
            SpokenText {
                x: 14
                y: 38
                text: tile.modelData.count
                textFormat: Text.PlainText
                font: root.theme.textFont("titleMedium", { features: { "tnum": 1 } })
                color: root.theme.ink
            }
            SpokenText {
                x: 14
                y: 62
                text: tile.modelData.label
                textFormat: Text.PlainText
                font: root.theme.textFont("caption")
                color: root.theme.inkSecondary
            }
        }
    }
}
