pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The areas section's content by the area tree's state: a loading placeholder of the shared skeleton
// boxes that shows only after a short delay, an error with retry, or the list placed inside.
Column {
    id: body

    required property SidebarModel model
    required property WindowTheme theme
    // The theme's text styles by name.
    readonly property var fonts: theme.fonts
    // The placeholder rows' widths (they differ between the sidebar and the drawer).
    property list<int> placeholderWidths: [110, 84, 128]
    default property alias list: listHolder.data

    readonly property bool loading: model.areasState === "loading"

    onLoadingChanged: {
        placeholder.delayed = true;
        if (loading)
            showTimer.restart();
    }

    Timer {
        id: showTimer

        interval: 150
        running: body.loading
        onTriggered: placeholder.delayed = false
    }

    Column {
        id: placeholder

        property bool delayed: true

        objectName: "areasPlaceholder"
        visible: body.loading && !delayed
        spacing: 4
        Accessible.name: "your areas"

        Repeater {
            model: body.placeholderWidths

            SkeletonBox {
                required property int modelData

                x: 12
                width: modelData
                height: 36
                cornerRadius: 6
                theme: body.theme
            }
        }
    }

    Column {
        objectName: "areasError"
        visible: body.model.areasState === "error"
        width: body.width
        padding: 12
        spacing: 6

        Text {
            width: body.width - 24
            text: body.model.areasError !== "" ? body.model.areasError : "Could not load your areas."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: body.fonts.caption
            color: body.theme.inkSecondary
        }

        Text {
            objectName: "areasRetry"
            text: "Retry"
            font: body.fonts.rowTitle
            color: body.theme.primary
            Accessible.role: Accessible.Button
            Accessible.name: text

            MouseArea {
                anchors.fill: parent
                onClicked: body.model.reloadAreas()
            }
        }
    }

    Item {
        id: listHolder

        visible: body.model.areasState === "ready"
        width: body.width
        height: childrenRect.height
    }
}
