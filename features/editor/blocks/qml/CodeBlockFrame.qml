pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Editor.Blocks
import Quellory.Platform.Editor
import Quellory.Ui.Theme

// A code block around its block's text: monospace text in a quiet box, under a header with the
// block's label (edited in place), its language as stored and a copy button. A read-only block with
// neither label nor language has no header.
BlockFrame {
    id: frame

    required property WindowTheme theme
    required property BlockEditorView editor

    readonly property real headerHeight: code.showsHeader ? 36 : 0

    CodeBlock {
        id: code

        editor: frame.editor
        blockKey: frame.blockKey
    }

    textLeft: 16
    textTop: code.showsHeader ? frame.headerHeight + 4 : 16
    textRight: 16
    textFont: Qt.font({ family: "monospace", pointSize: 13.5 })
    textColor: frame.theme.inkSoft
    implicitHeight: frame.textTop + frame.textHeight + 16

    Rectangle {
        objectName: "codeBlock"
        width: frame.width
        height: frame.implicitHeight
        radius: 8
        color: Qt.alpha(frame.theme.surfaceSunken, 0.7)
        border.width: 1
        border.color: frame.theme.divider

        Item {
            id: header

            visible: code.showsHeader
            x: 16
            width: parent.width - 16 - 8
            height: frame.headerHeight

            Text {
                id: labelText

                objectName: "codeBlockLabel"
                visible: !code.labelField.editing && (code.label !== "" || code.editable)
                anchors.verticalCenter: parent.verticalCenter
                width: header.width - languageChip.width - copyButton.width - 16
                elide: Text.ElideRight
                text: code.label !== "" ? code.label : "Add label"
                opacity: code.label !== "" ? 1 : 0.5
                textFormat: Text.PlainText
                font: frame.theme.textFont("micro", { weight: Font.Bold, letterSpacing: 1.76 })
                color: frame.theme.inkTertiary

                MouseArea {
                    anchors.fill: parent
                    enabled: code.editable
                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: code.startLabel()
                }
            }
            InlineField {
                objectName: "codeBlockLabelField"
                field: code.labelField
                anchors.verticalCenter: parent.verticalCenter
                width: labelText.width
                color: frame.theme.inkTertiary
                font: frame.theme.textFont("micro", { weight: Font.Bold, letterSpacing: 1.76 })
            }

            Rectangle {
                id: languageChip

                objectName: "codeBlockLanguage"
                visible: code.language !== ""
                anchors.right: copyButton.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                width: visible ? languageText.implicitWidth + 12 : 0
                height: languageText.implicitHeight + 4
                radius: 4
                color: frame.theme.surfaceSunken

                Text {
                    id: languageText

                    objectName: "codeBlockLanguageText"
                    anchors.centerIn: parent
                    text: code.language
                    textFormat: Text.PlainText
                    font: frame.theme.textFont("micro", { weight: Font.Medium })
                    color: frame.theme.inkTertiary
                }
            }

            MouseArea {
                id: copyButton

                objectName: "codeBlockCopy"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                Accessible.role: Accessible.Button
                Accessible.name: code.copied ? "Copied" : "Copy"
                ToolTip.visible: copyButton.containsMouse
                ToolTip.delay: 500
                ToolTip.text: code.copied ? "Copied" : "Copy"
                onClicked: code.copy()

                Text {
                    anchors.centerIn: parent
                    text: code.copied ? code.copiedIconText : code.copyIconText
                    textFormat: Text.PlainText
                    font.family: frame.theme.iconFontFamily
                    font.pixelSize: 16
                    color: code.copied ? "#7A8560" : frame.theme.inkTertiary
                }
            }
        }
    }
}
