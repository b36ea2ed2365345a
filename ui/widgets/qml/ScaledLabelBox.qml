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

    // Scaled by the width it is given: no wider than the side, and narrow enough that content
    // taller than the side fits too.
    ScaleDownToFitBox {
        id: fit

        objectName: "scaledLabelFit"
        anchors.centerIn: parent
        width: Math.min(root.side, fit.naturalWidth * root.side / Math.max(root.side, root.shown.implicitHeight))

        Item {
            id: custom

            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            visible: root.hasCustomChild
        }
        Text {
            id: labelText

            objectName: "scaledLabel"
            visible: !root.hasCustomChild
            text: root.label
            textFormat: Text.PlainText
            font: root.labelFont
            color: root.labelColor
        }
    }
}
