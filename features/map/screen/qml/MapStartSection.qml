pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Connections
import Quellory.Ui.Theme

// One list of the map start ("Recent", "Most connected"): its header, then while loading four
// placeholder bars, on failure the error with Retry, else its rows or its empty text. A row
// starts the map from its item.
Column {
    id: section

    required property WindowTheme theme
    // {title, state, errorText, emptyText, loadingLabel, rows}.
    required property var view

    signal started(string entityKey)
    signal retried()

    DiscoveriesSectionHeader {
        objectName: section.objectName + "Header"
        theme: section.theme
        title: section.view.title
        label: section.view.title
    }

    Column {
        visible: section.view.state === "loading"
        topPadding: 8
        spacing: 16
        Accessible.role: Accessible.StaticText
        Accessible.name: section.view.loadingLabel

        Repeater {
            model: 4

            delegate: Rectangle {
                width: 180
                height: 28
                radius: 3
                color: section.theme.surfaceSunken
            }
        }
    }

    PanelErrorRow {
        objectName: section.objectName + "Error"
        visible: section.view.state === "error"
        width: section.width
        theme: section.theme
        message: section.view.errorText ?? ""
        onRetry: section.retried()
    }

    Text {
        objectName: section.objectName + "Empty"
        visible: section.view.state === "ready" && section.view.rows.length === 0
        topPadding: 8
        bottomPadding: 8
        width: section.width
        wrapMode: Text.Wrap
        text: section.view.emptyText
        textFormat: Text.PlainText
        color: section.theme.inkTertiary
        font: section.theme.textFont("caption")
    }

    Repeater {
        model: section.view.state === "ready" ? section.view.rows : []

        delegate: ItemHeaderRow {
            id: row

            required property var modelData

            objectName: row.modelData.key
            width: section.width
            theme: section.theme
            entry: row.modelData
            tooltip: "Start the map from " + row.modelData.title
            onActivated: section.started(row.modelData.entityKey)
        }
    }
}
