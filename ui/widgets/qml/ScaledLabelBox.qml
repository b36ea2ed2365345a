import QtQuick
import Quellory.Ui.Widgets

// A square of the given side with its decoration (color, radius, border) and the content centred:
// the children given, or else the label, scaled down to fit without clipping.
Rectangle {
    id: root

    property real side: 24
    property string label: ""
    property font labelFont: Qt.font({ pixelSize: 12 })
    property color labelColor: "black"
    default property alias content: custom.data
    readonly property bool hasCustomChild: custom.children.length > 0
    readonly property Item shown: root.hasCustomChild ? custom : labelText

    width: root.side
    height: root.side

    Item {
        id: custom
        anchors.centerIn: parent
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
        width: implicitWidth
        height: implicitHeight
        visible: root.hasCustomChild
        scale: WidgetStyle.scaleDownToFit(width, height, root.side, root.side)
    }
    Text {
        id: labelText
        objectName: "scaledLabel"
        anchors.centerIn: parent
        visible: !root.hasCustomChild
        text: root.label
        textFormat: Text.PlainText
        font: root.labelFont
        color: root.labelColor
        scale: WidgetStyle.scaleDownToFit(implicitWidth, implicitHeight, root.side, root.side)
    }
}
