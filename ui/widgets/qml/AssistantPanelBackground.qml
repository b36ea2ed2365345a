import QtQuick

// The assistant side panel's background: a click on any part of the panel takes the keyboard focus
// to the panel itself (away from the composer), while the click still reaches what it lands on, so
// a control that takes focus of its own keeps doing so.
Item {
    id: root

    default property alias content: holder.data

    objectName: "ai-panel-background"

    Item {
        id: holder

        anchors.fill: parent
    }

    // Above the content, watching only: it takes the focus on a press and refuses the press, which
    // then goes on to the items below.
    MouseArea {
        anchors.fill: parent
        z: 1
        onPressed: mouse => {
            root.forceActiveFocus();
            mouse.accepted = false;
        }
    }
}
