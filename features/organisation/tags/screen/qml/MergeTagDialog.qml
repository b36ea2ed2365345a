pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.Organisation.Tags
import Quellory.Ui.Controls
import Quellory.Ui.Theme

// The overlay content "MergeTagDialog": the title and explanation, the search (more than 8 tags), the
// candidate targets with the chosen one checked, Cancel and Merge. The host gives `content`, whose
// "form" is the MergeTagForm; finishing the form closes the overlay from C++.
Rectangle {
    id: dialog

    property int overlayId: 0
    property var content: ({})
    property WindowTheme theme: null
    readonly property MergeTagForm form: dialog.content && dialog.content.form ? dialog.content.form as MergeTagForm : null

    implicitWidth: 420
    implicitHeight: body.implicitHeight + 40
    width: 420
    height: implicitHeight
    radius: 12
    color: dialog.theme ? dialog.theme.surfaceRaised : "white"
    border.width: 1
    border.color: dialog.theme ? dialog.theme.border : "grey"

    Column {
        id: body

        visible: dialog.form !== null && dialog.theme !== null
        x: 20
        y: 20
        width: 380
        spacing: 12

        Text {
            objectName: "mergeTitle"
            width: body.width
            elide: Text.ElideRight
            text: dialog.form ? dialog.form.title : ""
            textFormat: Text.PlainText
            color: dialog.theme ? dialog.theme.ink : "black"
            font: dialog.theme ? dialog.theme.textFont("dialogTitle") : Qt.font({ weight: Font.Normal })
        }

        Text {
            objectName: "mergeExplanation"
            width: body.width
            wrapMode: Text.WordWrap
            text: dialog.form ? dialog.form.explanation : ""
            textFormat: Text.PlainText
            color: dialog.theme ? dialog.theme.inkSecondary : "grey"
            font: dialog.theme ? dialog.theme.textFont("bodyMedium") : Qt.font({ weight: Font.Normal })
        }

        TextField {
            id: search

            objectName: "mergeSearch"
            visible: dialog.form !== null && dialog.form.searchShown
            width: body.width
            placeholderText: dialog.form ? dialog.form.label("searchHint") : ""
            palette.base: dialog.theme ? dialog.theme.surfaceSunken : "white"
            palette.text: dialog.theme ? dialog.theme.ink : "black"
            onTextEdited: if (dialog.form) dialog.form.query = search.text
        }

        Text {
            objectName: "mergeNoCandidates"
            visible: dialog.form !== null && dialog.form.candidates.length === 0
            width: body.width
            wrapMode: Text.WordWrap
            text: dialog.form ? dialog.form.noCandidatesText : ""
            textFormat: Text.PlainText
            color: dialog.theme ? dialog.theme.inkSecondary : "grey"
            font: dialog.theme ? dialog.theme.textFont("bodyMedium") : Qt.font({ weight: Font.Normal })
        }

        ListView {
            id: candidates

            objectName: "mergeCandidates"
            width: body.width
            height: Math.min(contentHeight, 280)
            clip: true
            model: dialog.form ? dialog.form.candidates : []

            delegate: Rectangle {
                id: candidate

                required property var modelData

                objectName: "mergeCandidate_" + candidate.modelData.id
                width: candidates.width
                height: 40
                radius: 8
                activeFocusOnTab: true
                color: candidate.modelData.chosen ? (dialog.theme ? dialog.theme.accentTint : "lightgrey") : "transparent"
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        event.accepted = true
                        if (dialog.form)
                            dialog.form.activate(candidate.modelData.id)
                    }
                }

                Rectangle {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    radius: 5
                    color: candidate.modelData.color
                }
                Text {
                    x: 32
                    width: parent.width - 100
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    text: candidate.modelData.name
                    textFormat: Text.PlainText
                    color: dialog.theme ? dialog.theme.ink : "black"
                    font: dialog.theme ? dialog.theme.textFont("rowTitle") : Qt.font({ weight: Font.Normal })
                }
                Text {
                    anchors.right: check.left
                    anchors.rightMargin: 8
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: candidate.modelData.count
                    textFormat: Text.PlainText
                    color: dialog.theme ? dialog.theme.inkSecondary : "grey"
                    font: dialog.theme ? dialog.theme.textFont("caption") : Qt.font({ weight: Font.Normal })
                }
                Text {
                    id: check

                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: candidate.modelData.chosen ? "✓" : ""
                    textFormat: Text.PlainText
                    color: dialog.theme ? dialog.theme.accent : "black"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        candidate.forceActiveFocus()
                        if (dialog.form)
                            dialog.form.choose(candidate.modelData.id)
                    }
                }
            }
        }

        Row {
            anchors.right: parent.right
            spacing: 8

            ThemedButton {
                objectName: "mergeCancel"
                theme: dialog.theme
                kind: "text"
                tone: "secondary"
                text: dialog.form ? dialog.form.label("cancel") : ""
                enabled: dialog.form !== null && !dialog.form.merging
                onClicked: if (dialog.form) dialog.form.cancel()
            }
            ThemedButton {
                objectName: "mergeConfirm"
                theme: dialog.theme
                kind: "filled"
                text: dialog.form ? dialog.form.mergeLabel : ""
                enabled: dialog.form !== null && dialog.form.canMerge
                onClicked: if (dialog.form) dialog.form.merge()
            }
        }
    }
}
