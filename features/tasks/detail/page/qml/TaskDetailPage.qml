pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quellory.Tasks.Detail
import Quellory.Tasks.Row
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Theme
import Quellory.Ui.Widgets

// One task's page: the top bar (Back, favourite, "More options"), then at most 900 wide the main
// column (parent link, completion box and the editor slot with the title and description) beside
// the properties column, or, below 600, one column that ends with the property list.
Item {
    id: root

    required property TaskDetailPageModel page
    required property WindowTheme theme
    // The title and description editor the window puts in the editor slot; without one the slot
    // shows them read-only.
    property Item editor: null
    // The task's attachments section, when the window gives one; it follows the columns 24 below.
    property Item attachments: null
    // The task's connections panel, when the window gives one; it follows the attachments.
    property Item connections: null
    readonly property bool compact: root.width < 600
    readonly property real margin: root.compact ? 16 : 24
    readonly property bool showsTask: root.page.state === "task"
    // The page's entrance, run once when the task first shows (at its end at once under reduced
    // motion): the main column, the properties and the connections rise in after one another.
    property real entrance: 0

    function enter() {
        if (!root.showsTask || root.entrance > 0 || entranceAnimation.running)
            return
        if (root.theme.reducedMotion)
            root.entrance = 1
        else
            entranceAnimation.start()
    }

    onShowsTaskChanged: root.enter()
    Component.onCompleted: root.enter()

    NumberAnimation {
        id: entranceAnimation

        target: root
        property: "entrance"
        from: 0
        to: 1
        duration: 600
    }

    component IconButton: Pressable {
        id: button

        property string glyph
        property color glyphColor: button.theme.inkSecondary

        width: 32
        height: 32
        borderRadius: 8
        hoverColor: button.theme.surfaceSunken

        Text {
            width: button.width
            height: button.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: button.glyph
            textFormat: Text.PlainText
            font.family: button.theme.iconFontFamily
            font.pixelSize: 20
            color: button.glyphColor
        }
    }

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    Item {
        id: topBar

        objectName: "taskPageTopBar"
        visible: root.page.state !== "pending"
        width: root.width
        height: 52

        IconButton {
            objectName: "taskPageBack"
            theme: root.theme
            x: 16
            y: 12
            glyph: "\ue5c4"
            label: root.page.label("back")
            tooltip: root.page.label("back")
            onActivated: root.page.back()
        }

        Row {
            visible: root.showsTask
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 12
            spacing: 4

            FavoriteStarButton {
                objectName: "taskPageFavorite"
                theme: root.theme
                favorite: root.page.favorite
                label: root.page.favoriteLabel
                tooltip: root.page.favoriteLabel
                onActivated: root.page.toggleFavorite()
            }

            IconButton {
                objectName: "taskPageViewConnections"
                visible: root.page.canViewConnections
                theme: root.theme
                glyph: "\ue9f4"
                glyphColor: root.theme.inkSecondary
                label: "View connections"
                tooltip: "View connections"
                onActivated: root.page.viewConnections()
            }

            IconButton {
                id: moreButton

                objectName: "taskPageMore"
                theme: root.theme
                glyph: "\ue5d3"
                label: root.page.label("more")
                tooltip: root.page.label("more")
                onActivated: {
                    const corner = moreButton.mapToItem(null, 0, 0)
                    root.page.openMoreMenu(Qt.rect(corner.x, corner.y, moreButton.width, moreButton.height))
                }
            }
        }
    }

    // The placeholder lines exist only while the page's loader does.
    Repeater {
        model: root.page.loader !== null ? [root.page.loader] : []

        delegate: Item {
            id: loading

            required property SkeletonLoaderModel modelData

            y: topBar.height
            width: root.width
            height: lines.implicitHeight

            SkeletonLines {
                id: lines

                objectName: "taskPageLoading"
                width: root.width
                theme: root.theme
                model: loading.modelData
                barWidths: [Math.min(420, root.width - 48), Math.min(320, root.width - 48), Math.min(220, root.width - 48)]
                horizontalInset: root.margin
            }
        }
    }

    Column {
        objectName: "taskPageState"
        visible: root.page.state === "gone" || root.page.state === "error"
        anchors.centerIn: parent
        width: Math.min(360, root.width - 32)
        spacing: 12

        Text {
            visible: root.page.state === "gone"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "\ue872"
            font.family: root.theme.iconFontFamily
            textFormat: Text.PlainText
            font.pixelSize: 40
            color: root.theme.inkTertiary
        }

        Text {
            objectName: "taskPageStateTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.page.state === "gone" ? root.page.label("gone") : root.page.errorMessage
            textFormat: Text.PlainText
            color: root.theme.ink
            font: root.theme.textFont("titleMedium")
        }

        Text {
            visible: root.page.state === "gone"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.page.label("goneDetail")
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }

        IconButton {
            objectName: "taskPageGoBack"
            theme: root.theme
            visible: root.page.state === "gone"
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: "\ue5c4"
            label: root.page.label("goBack")
            tooltip: root.page.label("goBack")
            onActivated: root.page.back()
        }

        Pressable {
            objectName: "taskPageRetry"
            visible: root.page.state === "error"
            anchors.horizontalCenter: parent.horizontalCenter
            theme: root.theme
            width: retryText.implicitWidth + 24
            height: 32
            borderRadius: 8
            hoverColor: root.theme.surfaceSunken
            label: root.page.label("retry")
            onActivated: root.page.retry()

            Text {
                id: retryText

                text: root.page.label("retry")
                textFormat: Text.PlainText
                color: root.theme.accent
                font: root.theme.textFont("labelLarge")
            }
        }
    }

    // At most 900 wide between the margins: the columns and attachments at the top, the
    // connections at the bottom of a short page.
    DetailPageFrame {
        id: body

        objectName: "taskPageBody"
        visible: root.showsTask
        y: topBar.height
        width: root.width
        height: root.height - topBar.height
        maximumWidth: 900 + 2 * root.margin
        paddingLeft: root.margin
        paddingRight: root.margin
        // The last rows (the attachments' menu buttons) scroll up clear of the floating "Add task".
        compact: root.theme.compact
        ScrollBar.vertical: ScrollBar {}

        header: Column {
            width: parent ? parent.width : 0

            Row {
                id: content

                readonly property real contentWidth: Math.min(900, root.width - 2 * root.margin)

                width: content.contentWidth
                spacing: 24

                StaggeredRise {
                    objectName: "taskPageMainRise"
                    index: 0
                    progress: root.entrance

                    Column {
                        id: mainColumn

                        width: root.compact ? content.width : content.width - 220 - content.spacing

                        // The parent link, or 8 of space above the title of a top-level task.
                        Item {
                            width: mainColumn.width
                            height: root.page.hasParent ? 44 : 8

                            Pressable {
                                id: parentLink

                                objectName: "taskPageParentLink"
                                visible: root.page.hasParent
                                x: 72
                                height: 44
                                width: Math.min(parentRow.implicitWidth + 8, mainColumn.width - 72)
                                theme: root.theme
                                borderRadius: 6
                                hoverColor: root.theme.surfaceSunken
                                label: root.page.parentLabel
                                onActivated: root.page.openParent()

                                Row {
                                    id: parentRow

                                    height: 44
                                    spacing: 4

                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: root.page.parentIsNote ? "\uf1fc" : "\ue86c"
                                        font.family: root.theme.iconFontFamily
                                        textFormat: Text.PlainText
                                        font.pixelSize: 14
                                        color: root.theme.inkTertiary
                                    }

                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: Math.min(implicitWidth, mainColumn.width - 100)
                                        text: root.page.parentTitle
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font: root.theme.textFont("labelMedium", { weight: Font.Medium })
                                        color: root.theme.inkSecondary
                                    }
                                }
                            }
                        }

                        Row {
                            width: mainColumn.width
                            spacing: 0

                            Item {
                                width: 20
                                height: 1
                            }

                            Item {
                                width: 24
                                height: 32

                                MarkCompleteButton {
                                    objectName: "taskPageCompletion"
                                    anchors.centerIn: parent
                                    width: 32
                                    height: 32
                                    controller: root.page.completion
                                    theme: root.theme
                                    ringColor: root.page.completionRingColor === "" ? root.theme.inkMuted : root.theme[root.page.completionRingColor]
                                    strokeWidth: root.page.completionRingWidth
                                }
                            }

                            Item {
                                width: 8
                                height: 1
                            }

                            // Where the title and description are edited (the window's editor), else shown read-only.
                            Item {
                                id: editorSlot

                                objectName: "taskEditorSlot"
                                width: mainColumn.width - 52
                                height: root.editor ? root.editor.height : slotColumn.height

                                Binding {
                                    when: root.editor !== null
                                    root.editor.parent: editorSlot
                                    root.editor.width: editorSlot.width
                                }

                                Column {
                                    id: slotColumn

                                    visible: root.editor === null
                                    width: editorSlot.width
                                    spacing: 12

                                    Text {
                                        objectName: "taskPageTitle"
                                        width: slotColumn.width
                                        text: root.page.title !== "" ? root.page.title : root.page.label("titlePlaceholder")
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        lineHeight: 1.33
                                        font: root.theme.textFont("headlineSmall", { weight: Font.Medium, strikeout: root.page.completed })
                                        color: root.page.title === "" ? root.theme.inkMuted
                                            : root.page.completed ? root.theme.inkTertiary : root.theme.ink
                                    }

                                    Text {
                                        objectName: "taskPageDescription"
                                        visible: root.page.descriptionPreview !== ""
                                        width: slotColumn.width
                                        text: root.page.descriptionPreview
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        font: root.theme.textFont("bodyLarge")
                                        color: root.theme.inkSecondary
                                    }
                                }
                            }
                        }

                        // The subtasks panel, for a task that is not itself a subtask.
                        Repeater {
                            model: root.page.subtasks !== null ? [root.page.subtasks] : []

                            delegate: SubtasksPanel {
                                required property SubtasksPanelModel modelData

                                objectName: "subtasksPanel"
                                width: mainColumn.width
                                topPadding: 16
                                panel: modelData
                                theme: root.theme
                            }
                        }

                        Item {
                            width: 1
                            height: 40
                        }

                        // The narrow page: the property list and the footer end the one column.
                        Column {
                            visible: root.compact
                            width: mainColumn.width
                            spacing: 0

                            Repeater {
                                model: root.compact ? root.page.compactRows : []

                                delegate: Column {
                                    id: compactEntry

                                    required property var modelData

                                    width: mainColumn.width

                                    TaskPropertyRow {
                                        width: mainColumn.width
                                        theme: root.theme
                                        compact: true
                                        entry: compactEntry.modelData
                                        onTapped: (key, anchor) => root.page.tapProperty(key, anchor)
                                    }

                                    Text {
                                        visible: compactEntry.modelData.notice !== ""
                                        x: 72
                                        bottomPadding: 6
                                        text: compactEntry.modelData.notice
                                        textFormat: Text.PlainText
                                        font: root.theme.textFont("labelSmall", { weight: Font.Medium })
                                        color: root.theme.warning
                                    }
                                }
                            }

                            Item {
                                width: 1
                                height: 16
                            }

                            TaskDetailFooter {
                                x: 72
                                width: mainColumn.width - 72
                                page: root.page
                                theme: root.theme
                                compact: true
                            }
                        }
                    }
                }

                StaggeredRise {
                    objectName: "taskPagePropertiesRise"
                    visible: !root.compact
                    index: 1
                    progress: root.entrance

                    Column {
                        id: propertiesColumn

                        objectName: "taskPropertiesColumn"
                        visible: !root.compact
                        width: 220
                        topPadding: 8

                        Repeater {
                            model: root.compact ? [] : root.page.propertyRows

                            delegate: Column {
                                id: columnEntry

                                required property var modelData

                                width: propertiesColumn.width

                                TaskPropertyRow {
                                    width: propertiesColumn.width
                                    theme: root.theme
                                    entry: columnEntry.modelData
                                    onTapped: (key, anchor) => root.page.tapProperty(key, anchor)
                                }

                                Text {
                                    objectName: "taskDeadlineConflict"
                                    visible: columnEntry.modelData.notice !== ""
                                    x: 40
                                    bottomPadding: 4
                                    text: columnEntry.modelData.notice
                                    textFormat: Text.PlainText
                                    font: root.theme.textFont("labelSmall", { weight: Font.Medium })
                                    color: root.theme.warning
                                }
                            }
                        }

                        Item {
                            width: 1
                            height: 16
                        }

                        TaskDetailFooter {
                            width: propertiesColumn.width
                            page: root.page
                            theme: root.theme
                        }
                    }
                }
            }

            // Below the columns, at most as wide as they are.
            Item {
                width: 1
                height: attachmentsSlot.height > 0 ? 24 : 0
            }
            Item {
                id: attachmentsSlot

                objectName: "taskAttachmentsSlot"
                width: content.contentWidth
                height: root.attachments && root.attachments.height > 0 ? root.attachments.height : 0

                Binding {
                    when: root.attachments !== null
                    root.attachments.parent: attachmentsSlot
                    root.attachments.width: attachmentsSlot.width
                }
            }
        }

        body: StaggeredRise {
            objectName: "taskPageConnectionsRise"
            index: 2
            progress: root.entrance

            Item {
                id: connectionsSlot

                objectName: "taskConnectionsSlot"
                width: content.contentWidth
                height: root.connections ? root.connections.height : 0

                Binding {
                    when: root.connections !== null
                    root.connections.parent: connectionsSlot
                    root.connections.width: connectionsSlot.width
                }
            }
        }
    }
}
