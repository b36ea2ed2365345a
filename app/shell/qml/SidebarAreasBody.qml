pragma ComponentBehavior: Bound

import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The areas section's content by the area tree's state: a loading placeholder of the shared skeleton
// boxes that shows only after a short delay, the shared error view with retry, or the list placed
// inside.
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

    // The shared error view, inline; its retry (with any cooldown) reloads the area tree.
    ErrorStateView {
        objectName: "areasError"
        visible: body.model.areasState === "error"
        x: 12
        width: body.width - 24
        height: visible ? implicitHeight : 0
        model: body.model.areasErrorState
        theme: body.theme
    }

    Item {
        id: listHolder

        visible: body.model.areasState === "ready"
        width: body.width
        height: childrenRect.height
    }
}
