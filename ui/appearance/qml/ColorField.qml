pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Theme
import Quellory.Ui.Appearance
import Quellory.Ui.Controls

// The colour row: a header with the current value, "No color", the eighteen named colours and
// "Custom color", and under them the custom editor (hue, tone, hex with both page previews and the
// contrast warning). Each choice is reported through `chosen`; the editor saves it and feeds it back
// through `value`.
Column {
    id: root

    required property WindowTheme theme
    // "" for no colour.
    property string value
    signal chosen(string color)

    readonly property ColorFieldModel model: ColorFieldModel {
        value: root.value
        onColorChosen: color => root.chosen(color)
    }

    objectName: "colorField"
    spacing: 8

    Row {
        width: root.width
        Text {
            width: parent.width - current.width
            text: qsTr("Color")
            font: root.theme.textFont("labelSmall")
            color: root.theme.inkSecondary
        }
        Text {
            id: current
            objectName: "colorValue"
            text: root.model.headerText
            textFormat: Text.PlainText
            font: root.theme.textFont("labelSmall")
            color: root.theme.ink
        }
    }

    Flow {
        objectName: "colorChips"
        width: root.width
        spacing: colorChipSpacing
        readonly property int colorChipSpacing: Math.max(0, 8 - Math.max(0, root.theme.rowHeight - 28))

        Repeater {
            model: root.model.chips
            delegate: Pressable {
                id: chip
                required property var modelData
                required property int index
                readonly property bool selected: modelData.selected
                objectName: "colorChip_" + modelData.name

                theme: root.theme
                label: modelData.name
                tooltip: modelData.name
                width: 28
                height: 28
                Accessible.checked: selected
                ToolTip.visible: chip.hovered
                ToolTip.text: modelData.name
                ToolTip.delay: 600
                onActivated: chip.activate()

                function activate() {
                    if (modelData.kind === "none")
                        root.model.chooseNone()
                    else if (modelData.kind === "custom")
                        root.model.startCustom()
                    else
                        root.model.chooseNamed(index - 1)
                }

                Rectangle {
                    width: 28
                    height: 28
                    radius: width / 2
                    color: "transparent"
                    border.width: 2
                    border.color: chip.activeFocus ? root.theme.focusColor : root.theme.ink
                    opacity: chip.selected || chip.activeFocus ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: root.theme.reducedMotion ? 0 : 180 } }
                }
                Rectangle {
                    id: face
                    x: (28 - width) / 2
                    y: (28 - height) / 2
                    width: chip.selected ? 20 : 28
                    height: width
                    radius: width / 2
                    color: chip.modelData.kind === "color" ? chip.modelData.color
                         : chip.modelData.kind === "none" ? root.theme.surfaceSunken : "transparent"
                    border.width: chip.modelData.kind === "none" ? 1 : 0
                    border.color: root.theme.divider
                    Behavior on width { NumberAnimation { duration: root.theme.reducedMotion ? 0 : 180 } }

                    Text {
                        visible: chip.modelData.kind === "none"
                        anchors.centerIn: parent
                        text: "\ue14b"
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: face.width * 0.55
                        color: root.theme.inkSecondary
                    }
                    ConicalSweep {
                        visible: chip.modelData.kind === "custom"
                        anchors.fill: parent
                        colors: root.model.customChipSweep
                        Rectangle {
                            anchors.centerIn: parent
                            width: face.width * 0.46
                            height: width
                            radius: width / 2
                            color: chip.selected ? chip.modelData.color : root.theme.surface
                        }
                    }
                }
            }
        }
    }

    Item {
        objectName: "customEditor"
        width: root.width
        height: root.model.editorShown ? editor.implicitHeight : 0
        clip: true
        visible: height > 0
        Behavior on height { NumberAnimation { duration: root.theme.reducedMotion ? 0 : 180; easing.type: Easing.OutCubic } }

        Rectangle {
            id: editor
            width: parent.width
            implicitHeight: lines.implicitHeight + 24
            radius: 10
            color: root.theme.surfaceSunken

            Column {
                id: lines
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 10

                EditorLine {
                    label: qsTr("Hue")
                    Item {
                        width: parent.width
                        height: 24
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            height: 12
                            radius: 6
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0 / 12; color: root.model.hueScale[0] }
                                GradientStop { position: 1 / 12; color: root.model.hueScale[1] }
                                GradientStop { position: 2 / 12; color: root.model.hueScale[2] }
                                GradientStop { position: 3 / 12; color: root.model.hueScale[3] }
                                GradientStop { position: 4 / 12; color: root.model.hueScale[4] }
                                GradientStop { position: 5 / 12; color: root.model.hueScale[5] }
                                GradientStop { position: 6 / 12; color: root.model.hueScale[6] }
                                GradientStop { position: 7 / 12; color: root.model.hueScale[7] }
                                GradientStop { position: 8 / 12; color: root.model.hueScale[8] }
                                GradientStop { position: 9 / 12; color: root.model.hueScale[9] }
                                GradientStop { position: 10 / 12; color: root.model.hueScale[10] }
                                GradientStop { position: 11 / 12; color: root.model.hueScale[11] }
                                GradientStop { position: 12 / 12; color: root.model.hueScale[12] }
                            }
                        }
                        Slider {
                            id: hueSlider
                            objectName: "hueSlider"
                            anchors.fill: parent
                            from: 0
                            to: 359
                            value: root.model.sliderHue
                            Accessible.name: qsTr("Hue")
                            Accessible.description: root.model.hueAccessibleValue
                            background: Item {}
                            handle: Rectangle {
                                x: hueSlider.leftPadding + hueSlider.visualPosition * (hueSlider.availableWidth - width)
                                y: hueSlider.topPadding + (hueSlider.availableHeight - height) / 2
                                width: 20
                                height: 20
                                radius: 10
                                color: root.model.currentColor
                                border.width: 2
                                border.color: root.theme.surface
                            }
                            onMoved: root.model.moveHue(value)
                        }
                    }
                }

                EditorLine {
                    label: qsTr("Tone")
                    Rectangle {
                        objectName: "toneSelector"
                        width: parent.width
                        height: 28
                        radius: 8
                        color: "transparent"
                        border.width: 1
                        border.color: root.theme.divider
                        Rectangle {
                            width: parent.width / 3
                            height: parent.height
                            x: root.model.toneIndex * width
                            radius: 8
                            color: root.theme.surface
                            Behavior on x { NumberAnimation { duration: root.theme.reducedMotion ? 0 : 160 } }
                        }
                        Row {
                            anchors.fill: parent
                            Repeater {
                                model: root.model.toneLabels
                                delegate: Item {
                                    id: tone
                                    required property string modelData
                                    required property int index
                                    readonly property bool selected: index === root.model.toneIndex
                                    objectName: "tone_" + modelData
                                    width: parent.width / 3
                                    height: parent.height
                                    activeFocusOnTab: true
                                    Accessible.role: Accessible.Button
                                    Accessible.name: modelData
                                    Accessible.checked: selected
                                    Keys.onSpacePressed: root.model.chooseTone(index)
                                    Keys.onReturnPressed: root.model.chooseTone(index)
                                    Text {
                                        anchors.centerIn: parent
                                        text: tone.modelData
                                        textFormat: Text.PlainText
                                        font: root.theme.textFont("labelSmall", { weight: tone.selected ? Font.Bold : Font.Medium })
                                        color: tone.selected ? root.theme.ink : root.theme.inkSecondary
                                    }
                                    MouseArea {
                                        anchors.fill: parent
                                        cursorShape: Qt.PointingHandCursor
                                        onClicked: root.model.chooseTone(tone.index)
                                    }
                                }
                            }
                        }
                    }
                }

                EditorLine {
                    label: qsTr("Hex")
                    Row {
                        width: parent.width
                        spacing: 8
                        TextField {
                            id: hexField
                            objectName: "custom-color-hex"
                            width: parent.width - 2 * (28 + 8)
                            text: root.model.hexText
                            placeholderText: "#4E8D8A"
                            maximumLength: 7
                            validator: RegularExpressionValidator { regularExpression: /[#0-9a-fA-F]*/ }
                            inputMethodHints: Qt.ImhPreferUppercase | Qt.ImhNoPredictiveText
                            Accessible.name: "custom-color-hex"
                            // The Basic field's own palette is the light one.
                            palette.base: root.theme.surface
                            palette.text: root.theme.ink
                            palette.placeholderText: root.theme.inkMuted
                            palette.mid: root.theme.border
                            palette.highlight: root.theme.focusColor
                            onActiveFocusChanged: root.model.setHexFocused(activeFocus)
                            onTextEdited: root.model.editHex(text)
                        }
                        Repeater {
                            model: [root.model.lightBackground, root.model.darkBackground]
                            delegate: Rectangle {
                                required property color modelData
                                width: 28
                                height: 30
                                radius: 6
                                anchors.verticalCenter: parent.verticalCenter
                                color: modelData
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 12
                                    height: 12
                                    radius: 6
                                    color: root.model.currentColor
                                }
                            }
                        }
                    }
                }

                Text {
                    objectName: "contrastWarning"
                    visible: text.length > 0
                    width: parent.width
                    text: root.model.contrastWarning
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font: root.theme.textFont("caption")
                    color: root.theme.warning
                }
            }
        }
    }

    // The hue sweep of the "Custom color" chip: the Medium tone's hues around the circle.
    component ConicalSweep: Canvas {
        id: sweep
        property var colors: []
        onColorsChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const gradient = ctx.createConicalGradient(width / 2, height / 2, 0)
            for (let i = 0; i < sweep.colors.length; ++i)
                gradient.addColorStop(i / Math.max(1, sweep.colors.length - 1), sweep.colors[i])
            ctx.fillStyle = gradient
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, Math.min(width, height) / 2, 0, 2 * Math.PI)
            ctx.fill()
        }
    }

    component EditorLine: Row {
        id: line
        required property string label
        default property alias control: slot.data
        width: parent ? parent.width : 0
        Text {
            width: 40
            anchors.verticalCenter: parent.verticalCenter
            text: line.label
            textFormat: Text.PlainText
            font: root.theme.textFont("labelSmall")
            color: root.theme.inkSecondary
        }
        Item {
            id: slot
            width: line.width - 40
            height: childrenRect.height
        }
    }
}
