pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Theme
import Quellory.Ui.Appearance
import Quellory.Ui.Controls

// The icon picker: "No icon" and the suggestions from the item's name in one row with "Browse all",
// and the browser (search, category chips, the grid of the whole set) while it is open. Each choice is
// reported through `chosen`; the editor saves it and feeds it back through `value`.
Column {
    id: root

    required property WindowTheme theme
    // "" for no icon.
    property string value
    // The item's name as typed.
    property string name
    // The item's colour; the ink colour when it has none.
    property color accentColor: root.theme.ink
    signal chosen(string icon)

    readonly property IconPickerModel model: IconPickerModel {
        value: root.value
        name: root.name
        onIconChosen: icon => root.chosen(icon)
    }
    // The theme goes before the picker does, when the window closes.
    readonly property int tileRowHeight: root.theme ? root.theme.rowHeight : 28
    readonly property int tileSize: Math.max(40, root.tileRowHeight)
    readonly property bool buttonInRow: root.model.browseFitsInRow(root.width, root.tileRowHeight,
        browseMetrics.advanceWidth, hintMetrics.advanceWidth)

    objectName: "iconPicker"
    spacing: 8

    FontMetrics { id: buttonFont; font: root.theme.textFont("labelSmall") }
    TextMetrics { id: browseMetrics; font: root.theme.textFont("labelSmall"); text: qsTr("Browse all") }
    // The widest single word of the two hints.
    TextMetrics { id: hintMetrics; font: root.theme.textFont("caption"); text: qsTr("suggestions") }

    Row {
        width: root.width
        spacing: 8

        IconTile {
            objectName: "noIconTile"
            label: qsTr("No icon")
            glyph: "\ue14b"
            fontFamily: root.theme.iconFontFamily
            selected: root.model.noIconSelected
            size: root.tileSize
            onActivated: root.model.chooseNone()
        }

        Item {
            width: parent.width - root.tileSize - 8 - (root.buttonInRow ? browseButton.width + 8 : 0)
            height: root.tileSize

            Text {
                objectName: "iconHint"
                visible: root.model.hint.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                text: root.model.hint
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: root.theme.textFont("caption")
                color: root.theme.inkMuted
            }
            ListView {
                objectName: "iconSuggestions"
                anchors.fill: parent
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: root.model.rowEntries
                delegate: IconTile {
                    required property var modelData
                    objectName: "iconTile_" + modelData.name
                    label: modelData.label
                    glyph: modelData.glyph
                    fontFamily: modelData.fontFamily
                    selected: modelData.selected
                    size: root.tileSize
                    onActivated: root.model.choose(modelData.name)
                }
            }
        }

        BrowseButton {
            id: browseButton
            visible: root.buttonInRow
        }
    }

    Item {
        visible: !root.buttonInRow
        width: root.width
        height: lineButton.height
        BrowseButton {
            id: lineButton
            anchors.right: parent.right
        }
    }

    Column {
        objectName: "iconBrowser"
        visible: root.model.browsing
        width: root.width
        spacing: 8

        SearchField {
            id: search
            width: parent.width
            theme: root.theme
            variant: "filled"
            inputName: "iconSearch"
            hint: qsTr("Search icons")
            text: root.model.searchText
            handlesEscape: true
            onEdited: text => root.model.setSearchText(text)
            onEscaped: root.model.closeBrowser()
        }

        ListView {
            objectName: "iconCategories"
            width: parent.width
            height: Math.max(28, root.tileRowHeight, buttonFont.height + 10)
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: root.model.categoryChips
            delegate: Rectangle {
                id: categoryChip
                required property string modelData
                readonly property bool selected: modelData === root.model.selectedCategory
                objectName: "iconCategory_" + modelData
                width: chipLabel.implicitWidth + 20
                height: ListView.view.height
                radius: height / 2
                color: selected ? Qt.alpha(root.accentColor, 0.16) : root.theme.surface
                border.width: 1
                border.color: selected ? root.accentColor : root.theme.divider
                Accessible.role: Accessible.Button
                Accessible.name: modelData
                Accessible.checked: selected
                Text {
                    id: chipLabel
                    anchors.centerIn: parent
                    text: categoryChip.modelData
                    textFormat: Text.PlainText
                    font: root.theme.textFont("labelSmall", { weight: Font.Bold })
                    color: categoryChip.selected ? root.accentColor : root.theme.inkSecondary
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.model.selectCategory(categoryChip.modelData)
                }
            }
        }

        Text {
            visible: root.model.results.length === 0
            text: qsTr("No icons match that search")
            font: root.theme.textFont("caption")
            color: root.theme.inkMuted
        }

        GridView {
            id: grid
            objectName: "iconGrid"
            readonly property var metrics: root.model.gridMetrics(width, root.tileRowHeight)
            visible: root.model.results.length > 0
            width: parent.width + 8
            height: metrics.height
            cellWidth: metrics.side + 8
            cellHeight: metrics.side + 8
            clip: true
            model: root.model.results
            delegate: IconTile {
                required property var modelData
                objectName: "iconTile_" + modelData.name
                label: modelData.label
                glyph: modelData.glyph
                fontFamily: modelData.fontFamily
                selected: modelData.selected
                size: grid.metrics.side
                onActivated: root.model.choose(modelData.name)
            }
        }
    }

    component BrowseButton: Button {
        objectName: "browseIcons"
        text: root.model.browseLabel
        flat: true
        font: root.theme.textFont("labelSmall")
        implicitWidth: Math.max(browseMetrics.advanceWidth + 16, root.theme.rowHeight)
        height: root.tileSize
        onClicked: root.model.toggleBrowser()
        // A flat Basic button draws its text in the light palette's window text.
        palette.windowText: root.theme.ink
        palette.buttonText: root.theme.ink
    }

    // A square tile: the glyph at 20 px, filled and ringed in the accent while selected.
    component IconTile: Pressable {
        id: tile
        property string glyph
        property string fontFamily
        property bool selected
        property real size: 40

        theme: root.theme
        tooltip: label
        borderRadius: 8
        width: size
        height: size
        Accessible.checked: selected
        ToolTip.visible: tile.hovered
        ToolTip.text: label
        ToolTip.delay: 600

        Rectangle {
            width: tile.size
            height: tile.size
            radius: 8
            color: tile.selected ? Qt.alpha(root.accentColor, 0.16) : root.theme.surface
            border.width: 1
            border.color: tile.selected ? root.accentColor : root.theme.divider

            Text {
                anchors.centerIn: parent
                text: tile.glyph
                textFormat: Text.PlainText
                font.family: tile.fontFamily
                font.pixelSize: 20
                color: tile.selected ? root.accentColor : root.theme.inkSecondary
            }
        }
    }
}
