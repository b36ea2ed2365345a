import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

// A titled option group of a view's options panel: the header row shows the group's current value
// and a chevron, and the body grows open downwards over 200 ms. Under reduced motion it opens and
// closes at once; a closed body is not built into the layout at all.
Item {
    id: root

    required property WindowTheme theme
    property string title
    property string value
    property bool expanded: false
    default property alias body: bodyContent.data
    // The eased opening, 0 closed to 1 open.
    property real openness: root.expanded ? 1 : 0

    signal tapped

    implicitWidth: header.implicitWidth
    implicitHeight: header.height + bodyClip.height

    Behavior on openness {
        enabled: !root.theme.reducedMotion

        NumberAnimation {
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
        }
    }

    Item {
        id: header

        objectName: "optionGroupHeader"
        width: root.width
        implicitWidth: titleText.implicitWidth + 8 + valueText.implicitWidth + 4 + chevron.implicitWidth + 32
        height: Math.max(36, Math.max(titleText.implicitHeight, valueText.implicitHeight) + 8)
        Accessible.role: Accessible.Button
        Accessible.name: root.title
        // Qt 6.4 has no expanded state for assistive technology: the description carries it.
        Accessible.description: root.value + (root.expanded ? ", expanded" : ", collapsed")
        Accessible.onPressAction: root.tapped()

        Text {
            id: titleText

            x: 16
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("rowTitle")
        }
        Text {
            id: valueText

            objectName: "optionGroupValue"
            anchors.left: titleText.right
            anchors.leftMargin: 8
            anchors.right: chevron.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            maximumLineCount: 1
            text: root.value
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("caption")
        }
        Text {
            id: chevron

            objectName: "optionGroupChevron"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: ControlIcons.icon(0xE355)
            textFormat: Text.PlainText
            font.family: ControlIcons.family
            font.pixelSize: 16
            color: root.theme.inkTertiary
            rotation: root.expanded ? 90 : 0

            Behavior on rotation {
                enabled: !root.theme.reducedMotion

                NumberAnimation {
                    duration: 160
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: [0.2, 0.8, 0.2, 1, 1, 1]
                }
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.tapped()
        }
    }

    Item {
        id: bodyClip

        objectName: "optionGroupBody"
        y: header.height
        width: root.width
        height: bodyContent.childrenRect.height * root.openness
        visible: root.openness > 0
        clip: true

        Item {
            id: bodyContent

            width: parent.width
            height: childrenRect.height
        }
    }
}
