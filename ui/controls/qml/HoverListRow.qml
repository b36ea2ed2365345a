import QtQuick
import Quellory.Ui.Controls

// A complete list row: leading element, title and extra lines, a trailing element (optionally only
// on hover), hover and press shading, taps, secondary-click and keyboard context menus.
FocusableListRow {
    id: root

    property Component leading
    property Component title
    property list<Component> lines
    property Component trailing
    property bool trailingOnHover: false
    property string semanticLabel
    property int entranceDelay: 0
    property bool hovered: false
    property bool pressed: false
    // The row's opacity once it has appeared (a list dims a dragged row through it).
    property real restingOpacity: 1
    property real revealed: 0

    signal tapped()
    signal secondaryAction()

    objectName: "hoverListRow"
    implicitHeight: contentRow.implicitHeight + 16
    Accessible.role: Accessible.ListItem
    Accessible.name: semanticLabel
    onActivated: root.tapped()
    opacity: root.restingOpacity * root.revealed

    Component.onCompleted: appear.start()

    SequentialAnimation {
        id: appear

        PauseAnimation { duration: root.entranceDelay }
        NumberAnimation { target: root; property: "revealed"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
    }

    // At rest clear, hovered the ink at 3 %; pressed the ink at 6 % at once, hovered or not.
    HoverSurface {
        objectName: "hoverRowShade"
        anchors.fill: parent
        theme: root.theme
        radius: 8
        hoveredOverride: root.hovered
        hoverColor: Qt.alpha(root.theme.ink, root.pressed ? 0.06 : 0.03)
        baseColor: root.pressed ? Qt.alpha(root.theme.ink, 0.06) : "transparent"
        duration: root.pressed ? 0 : 160
    }

    MouseArea {
        objectName: "hoverRowArea"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onEntered: root.hovered = true
        onExited: {
            root.hovered = false
            root.pressed = false
        }
        onPressed: mouse => root.pressed = mouse.button === Qt.LeftButton
        onReleased: root.pressed = false
        onCanceled: root.pressed = false
        onPressAndHold: root.secondaryAction()
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                root.contextMenuRequested(mapToItem(null, mouse.x, mouse.y))
            else
                root.tapped()
        }
    }

    Row {
        id: contentRow

        x: 12
        y: 8
        width: root.width - 24
        spacing: 0

        Loader {
            id: leadingLoader

            sourceComponent: root.leading
            anchors.verticalCenter: parent.verticalCenter
        }

        Item {
            width: root.leading ? 14 : 0
            height: 1
        }

        Column {
            width: Math.max(0, contentRow.width - leadingLoader.width - (root.leading ? 14 : 0) - trailingLoader.width)
            anchors.verticalCenter: parent.verticalCenter

            Loader {
                width: parent.width
                sourceComponent: root.title
            }

            Repeater {
                model: root.lines

                Loader {
                    required property Component modelData

                    width: parent.width
                    sourceComponent: modelData
                }
            }
        }

        Loader {
            id: trailingLoader

            objectName: "hoverRowTrailing"
            sourceComponent: root.trailing
            anchors.verticalCenter: parent.verticalCenter
            opacity: !root.trailingOnHover || root.hovered ? 1 : 0
            visible: opacity > 0

            Behavior on opacity {
                NumberAnimation { duration: 150 }
            }
        }
    }
}
