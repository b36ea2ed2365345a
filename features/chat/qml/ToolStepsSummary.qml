pragma ComponentBehavior: Bound

import QtQuick
import Quellory.Chat
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// What the assistant did on the way to a reply: one line per run of like calls with a coloured dot
// and, for reads, what they found. When some call returned something, the timeline opens to one card
// per call.
Column {
    id: root

    required property WindowTheme theme
    required property AssistantPanelModel panel
    // {"steps", "canOpen", "calls"} from the panel model.
    required property var tools
    // Which reply's steps these are: its message identifier, or "live".
    required property string stepsKey
    readonly property bool expanded: root.panel.openSteps.length >= 0 && root.panel.stepsOpen(root.stepsKey)
    readonly property var steps: root.tools && root.tools.steps ? root.tools.steps : []
    readonly property var calls: root.tools && root.tools.calls ? root.tools.calls : []
    readonly property bool canOpen: root.tools ? root.tools.canOpen === true : false

    objectName: "toolSteps"
    visible: root.steps.length > 0
    spacing: 8

    function dotColor(status: string): color {
        if (status === "success")
            return root.theme.success;
        if (status === "declined")
            return root.theme.inkTertiary;
        return root.theme.accent;
    }

    Pressable {
        id: timeline

        objectName: "toolStepsToggle"
        width: root.width
        height: lines.implicitHeight + 8
        theme: root.theme
        enabled: root.canOpen
        borderRadius: 12
        hoverColor: Qt.rgba(root.theme.ink.r, root.theme.ink.g, root.theme.ink.b, 0.03)
        label: root.expanded ? "Hide the details" : "Show what each step returned"
        Accessible.ignored: !root.canOpen
        Accessible.role: Accessible.Button
        onActivated: root.panel.toggleSteps(root.stepsKey)

        Item {
            width: timeline.width
            height: timeline.height

            Rectangle {
                x: 10.5
                y: 10
                width: 1
                height: Math.max(0, parent.height - 20)
                color: root.theme.border
                visible: root.steps.length > 1
            }
            Column {
                id: lines

                y: 4
                width: parent.width
                spacing: 8

                Repeater {
                    model: root.steps

                    delegate: Item {
                        id: stepLine

                        required property var modelData
                        readonly property bool differ: stepLine.modelData.detailsDiffer === true

                        objectName: "toolStepLine"
                        width: lines.width
                        height: Math.max(stepLabel.implicitHeight, 12) + (stepLine.differ ? stepDetail.implicitHeight + 2 : 0)

                        Rectangle {
                            x: 7
                            y: 6
                            width: 7
                            height: 7
                            radius: 3.5
                            color: root.dotColor(stepLine.modelData.status)
                            opacity: stepLine.modelData.status === "running" ? 1 : 0.65
                        }
                        Text {
                            id: stepLabel

                            objectName: "toolStepLabel"
                            x: 22
                            width: Math.min(implicitWidth, parent.width - 22 - (stepLine.differ || stepLine.modelData.detail === "" ? 0 : Math.min(stepDetail.implicitWidth + 8, (parent.width - 22) / 2)))
                            text: stepLine.modelData.label
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            lineHeight: 1.35
                            font: root.theme.textFont("caption", { weight: stepLine.modelData.emphasised ? Font.Medium : Font.Normal })
                            color: stepLine.modelData.emphasised ? root.theme.ink : root.theme.inkSecondary
                        }
                        Text {
                            id: stepDetail

                            objectName: "toolStepDetail"
                            visible: stepLine.modelData.detail !== ""
                            x: stepLine.differ ? 22 : stepLabel.x + stepLabel.width + 8
                            y: stepLine.differ ? stepLabel.height + 2 : 1
                            width: stepLine.differ ? parent.width - 22 : parent.width - x
                            text: stepLine.modelData.detail
                            textFormat: Text.PlainText
                            wrapMode: stepLine.differ ? Text.Wrap : Text.NoWrap
                            elide: Text.ElideRight
                            font: root.theme.textFont("micro", { weight: Font.Medium })
                            color: root.theme.inkTertiary
                        }
                    }
                }
            }
        }
    }

    Column {
        objectName: "toolCallRows"
        visible: root.expanded
        width: root.width
        spacing: 8

        Repeater {
            model: root.expanded ? root.calls : []

            delegate: ToolCallRow {
                required property var modelData

                width: root.width
                theme: root.theme
                panel: root.panel
                call: modelData
            }
        }
    }
}
