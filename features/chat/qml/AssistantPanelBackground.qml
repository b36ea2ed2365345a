import QtQuick

// The assistant panel's background: a click on an empty part of the panel takes the keyboard focus
// there, away from the composer.
FocusScope {
    id: root

    default property alias content: holder.data

    Item {
        id: focusNode

        objectName: "ai-panel-background"
        focus: true
        activeFocusOnTab: false
    }

    MouseArea {
        anchors.fill: parent
        onPressed: mouse => {
            focusNode.forceActiveFocus();
            mouse.accepted = false;
        }
    }

    Item {
        id: holder

        anchors.fill: parent
    }
}
