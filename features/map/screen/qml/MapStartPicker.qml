import QtQuick
import QtQuick.Controls.Basic
import Quellory.Map.Screen
import Quellory.Ui.Controls
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// Where the Map view starts: "Start from an item" with a finder over the loaded items, the items
// edited most recently and those with the most links (side by side from 720 px, else one above the other), and a way to skip to
// the whole workspace.
Flickable {
    id: picker

    required property WindowTheme theme
    required property MapStartModel model

    readonly property real columnWidth: Math.min(880, picker.width - 40)
    readonly property bool sideBySide: picker.columnWidth >= 720

    // The keys go to "Find an item", or while the items load to the picker itself.
    function takeFocus() {
        if (findButton.enabled)
            findButton.forceActiveFocus(Qt.OtherFocusReason)
        else
            picker.forceActiveFocus(Qt.OtherFocusReason)
    }

    objectName: "mapStartPicker"
    clip: true
    contentWidth: picker.width
    contentHeight: column.height + 88
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: AppScrollBar { theme: picker.theme }

    FocusInView { flickable: picker }

    Column {
        id: column

        x: 20 + Math.max(0, (picker.width - 40 - picker.columnWidth) / 2)
        y: 8
        width: picker.columnWidth
        spacing: 4

        Text {
            objectName: "mapStartTitle"
            width: column.width
            text: "Start from an item"
            textFormat: Text.PlainText
            color: picker.theme.ink
            font: picker.theme.textFont("dialogTitle", { weight: Font.Bold })
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            width: column.width
            wrapMode: Text.Wrap
            text: "The map draws one item and what it links to."
            textFormat: Text.PlainText
            color: picker.theme.inkSecondary
            font: picker.theme.textFont("bodyMedium")
        }

        Item { width: 1; height: 8 }

        // Enabled once the map's items have loaded.
        ThemedButton {
            id: findButton

            objectName: "mapStartFind"
            theme: picker.theme
            kind: "outlined"
            width: Math.min(420, column.width)
            height: Math.max(44, implicitHeight)
            enabled: picker.model.findEnabled
            text: "Find an item"
            Accessible.name: "Find an item"
            onClicked: picker.model.findItem()
        }

        Grid {
            id: lists

            columns: picker.sideBySide ? 2 : 1
            columnSpacing: 48
            width: column.width

            MapStartSection {
                objectName: "mapStartRecent"
                width: picker.sideBySide ? (lists.width - 48) / 2 : lists.width
                theme: picker.theme
                view: picker.model.recent
                onStarted: key => picker.model.start(key)
                onRetried: picker.model.retry("recent")
            }
            MapStartSection {
                objectName: "mapStartConnected"
                width: picker.sideBySide ? (lists.width - 48) / 2 : lists.width
                theme: picker.theme
                view: picker.model.mostConnected
                onStarted: key => picker.model.start(key)
                onRetried: picker.model.retry("connected")
            }
        }

        Item { width: 1; height: 16 }

        Pressable {
            objectName: "mapStartWholeWorkspace"
            theme: picker.theme
            width: Math.max(44, wholeText.implicitWidth + 16)
            height: 44
            borderRadius: 8
            hoverColor: picker.theme.surfaceSunken
            label: "Show the whole workspace"
            onActivated: picker.model.showWholeWorkspace()

            Text {
                id: wholeText

                text: "Show the whole workspace"
                textFormat: Text.PlainText
                color: picker.theme.accent
                font: picker.theme.textFont("labelLarge")
            }
        }
    }
}
