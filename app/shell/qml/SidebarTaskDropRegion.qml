import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme

// Lets a sidebar entry take a dragged task: while one that may land here hovers it, the entry shows
// a highlight box (corner radius 8); dropping files the task there.
DropArea {
    id: region

    required property SidebarModel model
    required property WindowTheme theme
    // "inbox", "area" or "project".
    required property string kind
    required property string entryId

    keys: ["quellory/task"]
    onEntered: drag => drag.accepted = region.model.acceptsTaskDrop(region.kind, region.entryId)
    onDropped: drop => {
        region.model.dropTask(region.kind, region.entryId);
        drop.accept();
    }

    Rectangle {
        objectName: "taskDropHighlight"
        anchors.fill: parent
        radius: 8
        visible: region.containsDrag
        color: Qt.rgba(region.theme.surface.r, region.theme.surface.g, region.theme.surface.b, 0.5)
        border.width: 1
        border.color: region.theme.accent
    }
}
