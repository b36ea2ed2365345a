pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.People
import Quellory.Tasks.Row
import Quellory.Ui.Controls
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The organisation page: the app bar, then the loading lines, the failure with Retry, "Organization
// not found", nothing while a delete runs, or the page: logo tile, name and website, notes, tags,
// parent and sub-organisations, people with "Add person", and the created line.
Item {
    id: root

    required property OrganizationDetailModel page
    required property WindowTheme theme
    // The organisation's connections panel, when the window gives one.
    property Item connections: null

    component Caps: Text {
        textFormat: Text.PlainText
        color: root.theme.inkSecondary
        font: root.theme.textFont("sectionCaps")
    }

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    Keys.onEscapePressed: root.page.back()

    DetailPageBar {
        id: bar

        width: root.width
        theme: root.theme
        prefix: "organization"
        itemShown: root.page.state === "organization"
        favorited: root.page.favorited
        connectionsShown: root.page.connectionsShown
        backGlyph: root.page.glyph("arrow_back")
        favoriteGlyph: root.page.glyph("star")
        favoriteOffGlyph: root.page.glyph("star_border")
        connectionsGlyph: root.page.glyph("hub")
        moreGlyph: root.page.glyph("more_horiz")
        onBackRequested: root.page.back()
        onFavoriteRequested: root.page.toggleFavorite()
        onConnectionsRequested: root.page.viewConnections()
        onMenuRequested: (x, y, w, h) => root.page.openMenu(x, y, w, h)
    }

    Column {
        id: loadingLines

        objectName: "organizationLoading"
        visible: root.page.state === "loading"
        x: 24
        y: bar.height + 20
        width: Math.min(720, root.width) - 48
        spacing: 12
        Accessible.name: "Loading this organization"

        Repeater {
            model: 4

            Rectangle {
                required property int index

                width: loadingLines.width * (index === 3 ? 0.5 : 1)
                height: 16
                radius: 4
                color: root.theme.surfaceSunken
            }
        }
    }

    ErrorStateView {
        objectName: "organizationError"
        visible: root.page.state === "error"
        y: bar.height
        width: root.width
        height: root.height - bar.height
        model: root.page.errorState
        theme: root.theme
    }

    Column {
        objectName: "organizationNotFound"
        visible: root.page.state === "missing"
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.page.glyph("business")
            textFormat: Text.PlainText
            color: root.theme.inkTertiary
            font.family: root.theme.iconFontFamily
            font.pixelSize: 64
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Organization not found"
            textFormat: Text.PlainText
            color: root.theme.ink
            font.pixelSize: 22
            font.weight: Font.Medium
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "This organization may have been deleted"
            textFormat: Text.PlainText
            color: root.theme.inkSecondary
            font: root.theme.textFont("bodyMedium")
        }
    }

    // The field with the keys stays in view as they move down the sheet.
    FocusInView { flickable: flick }

    Flickable {
        id: flick

        visible: root.page.state === "organization"
        y: bar.height
        width: root.width
        height: root.height - bar.height
        contentHeight: sheet.height + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: sheet

            objectName: "organizationSheet"
            x: Math.max(24, (root.width - width) / 2)
            width: Math.min(720, root.width) - 48

            Item { width: 1; height: 8 }

            Item {
                width: sheet.width
                height: Math.max(64, fields.height)

                RemoteImageWithFallback {
                    id: tile

                    objectName: "organizationTile"
                    side: 64
                    radius: 12
                    source: root.page.logoUrl

                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: Qt.rgba(root.page.tint.r, root.page.tint.g, root.page.tint.b, 0.2)

                        Text {
                            anchors.centerIn: parent
                            text: root.page.iconGlyph.length > 0 ? root.page.iconGlyph : root.page.initials
                            textFormat: Text.PlainText
                            color: root.page.iconGlyph.length > 0 ? root.page.tint : root.theme.ink
                            font.family: root.page.iconGlyph.length > 0 ? root.theme.iconFontFamily : root.theme.textFont("caption").family
                            font.pixelSize: root.page.iconGlyph.length > 0 ? 32 : 22
                            font.weight: Font.Bold
                        }
                    }
                    // Without a logo the tile opens "Customize organization".
                    activeFocusOnTab: root.page.logoUrl.length === 0
                    Accessible.role: root.page.logoUrl.length === 0 ? Accessible.Button : Accessible.Graphic
                    Accessible.name: root.page.logoUrl.length === 0 ? "Customize organization" : root.page.name
                    Accessible.onPressAction: root.page.customize()
                    Keys.onReturnPressed: root.page.customize()
                    Keys.onEnterPressed: root.page.customize()
                    Keys.onSpacePressed: root.page.customize()

                    HoverHandler {
                        enabled: root.page.logoUrl.length === 0
                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler {
                        enabled: root.page.logoUrl.length === 0
                        onTapped: root.page.customize()
                    }
                    Rectangle {
                        anchors.fill: parent
                        visible: tile.activeFocus
                        radius: 12
                        color: "transparent"
                        border.width: 2
                        border.color: root.theme.accent
                    }
                }

                Column {
                    id: fields

                    x: tile.width + 16
                    width: sheet.width - x

                    TextArea {
                        objectName: "organizationName"
                        width: fields.width
                        background: null
                        placeholderText: "Organization name"
                        placeholderTextColor: root.theme.inkTertiary
                        color: root.theme.ink
                        font.pixelSize: 24
                        font.weight: Font.Medium
                        wrapMode: TextEdit.Wrap
                        leftPadding: 0
                        text: root.page.name
                        Accessible.name: "Organization name"
                        onTextChanged: {
                            if (length > 200)
                                remove(200, length)
                            if (text !== root.page.name)
                                root.page.setName(text)
                        }
                    }
                    TextField {
                        objectName: "organizationWebsite"
                        width: fields.width
                        background: null
                        leftPadding: 0
                        placeholderText: "Add website…"
                        placeholderTextColor: root.theme.inkTertiary
                        color: root.theme.inkSecondary
                        font: root.theme.textFont("bodyMedium")
                        maximumLength: 255
                        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                        text: root.page.website
                        Accessible.name: "Website"
                        onTextEdited: root.page.setWebsite(text)
                    }
                }
            }

            Item { width: 1; height: 24 }
            Caps { text: "NOTES" }
            Item { width: 1; height: 8 }

            MentionNotesField {
                width: sheet.width
                theme: root.theme
                notes: root.page.notes
                placeholder: "Add notes about this organization…"
                fieldName: "organizationNotes"
            }

            PageDivider { theme: root.theme }

            EntityTagsRow {
                objectName: "organizationTags"
                width: sheet.width
                theme: root.theme
                tags: root.page.tagChips
                onOpenTagPicker: anchor => root.page.openTagPicker(anchor)
            }

            PageDivider { theme: root.theme }

            AliasEditor {
                width: sheet.width
                model: root.page.aliases
                theme: root.theme
                linkGlyph: root.page.glyph("link")
                removeGlyph: root.page.glyph("close")
            }

            PageDivider { theme: root.theme }

            Caps { text: "PARENT" }
            Item { width: 1; height: 8 }

            Rectangle {
                id: parentBox

                objectName: "organizationParent"
                width: sheet.width
                height: 44
                radius: 8
                color: parentHover.hovered ? root.theme.surfaceSunken : "transparent"
                border.width: 1
                border.color: root.theme.border
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: "Change parent organization"
                Accessible.description: root.page.parentName.length > 0 ? root.page.parentName : "No parent organization"
                Accessible.onPressAction: root.page.chooseParent()
                Keys.onReturnPressed: root.page.chooseParent()
                Keys.onEnterPressed: root.page.chooseParent()
                Keys.onSpacePressed: root.page.chooseParent()

                MouseArea {
                    id: parentHover

                    readonly property bool hovered: containsMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.page.chooseParent()
                }
                Rectangle {
                    anchors.fill: parent
                    visible: parentBox.activeFocus
                    radius: 8
                    color: "transparent"
                    border.width: 2
                    border.color: root.theme.accent
                }
                Text {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.page.glyph(root.page.parentName.length > 0 ? "account_tree" : "business")
                    textFormat: Text.PlainText
                    color: root.theme.inkSecondary
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 18
                }
                // The parent's name opens the parent; the rest of the box changes it.
                Pressable {
                    objectName: "organizationParentLink"
                    x: 42
                    width: Math.min(parentName.implicitWidth, parentBox.width - x - 40)
                    height: parentBox.height - 8
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: root.page.parentName.length > 0
                    theme: root.theme
                    label: "Open " + root.page.parentName
                    borderRadius: 4
                    onActivated: root.page.openParent()

                    Text {
                        id: parentName

                        objectName: "organizationParentName"
                        width: Math.min(implicitWidth, parentBox.width - 42 - 40)
                        elide: Text.ElideRight
                        text: root.page.parentName.length > 0 ? root.page.parentName : "No parent organization"
                        textFormat: Text.PlainText
                        color: root.page.parentName.length > 0 ? root.theme.ink : root.theme.inkTertiary
                        font: root.theme.textFont("bodyMedium", { underline: parentLinkHover.hovered && root.page.parentName.length > 0 })

                        HoverHandler {
                            id: parentLinkHover
                        }
                    }
                }
                Text {
                    x: parentBox.width - width - 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.page.glyph("edit")
                    textFormat: Text.PlainText
                    color: root.theme.inkTertiary
                    font.family: root.theme.iconFontFamily
                    font.pixelSize: 16
                }
            }

            Item { width: 1; height: root.page.children.length > 0 ? 16 : 0 }

            Row {
                visible: root.page.children.length > 0
                spacing: 8

                Caps { text: "SUB-ORGANIZATIONS" }
                Text {
                    text: root.page.children.length
                    textFormat: Text.PlainText
                    color: root.theme.inkTertiary
                    font: root.theme.textFont("sectionCaps")
                }
            }

            Repeater {
                model: root.page.children

                // A sub-organisation: a button that opens it.
                Pressable {
                    id: childRow

                    required property var modelData

                    objectName: "organizationChild_" + childRow.modelData.id
                    width: sheet.width
                    height: 44
                    theme: root.theme
                    borderRadius: 8
                    hoverColor: root.theme.surfaceSunken
                    label: childRow.modelData.name
                    onActivated: root.page.openOrganization(childRow.modelData.id)

                    Item {
                        width: childRow.width
                        height: childRow.height

                        Rectangle {
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: 28
                            height: 28
                            radius: 14
                            color: root.theme.surfaceSunken

                            Text {
                                anchors.centerIn: parent
                                text: childRow.modelData.initials
                                textFormat: Text.PlainText
                                color: root.theme.ink
                                font: root.theme.textFont("caption", { weight: Font.Bold })
                            }
                        }
                        Text {
                            x: 46
                            width: childRow.width - x - 32
                            anchors.verticalCenter: parent.verticalCenter
                            elide: Text.ElideRight
                            text: childRow.modelData.name
                            textFormat: Text.PlainText
                            color: root.theme.ink
                            font: root.theme.textFont("bodyMedium")
                        }
                        Text {
                            x: childRow.width - width - 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.page.glyph("chevron_right")
                            textFormat: Text.PlainText
                            color: root.theme.inkTertiary
                            font.family: root.theme.iconFontFamily
                            font.pixelSize: 18
                            rotation: root.LayoutMirroring.enabled ? 180 : 0
                        }
                    }
                }
            }

            PageDivider { theme: root.theme }

            Row {
                spacing: 8

                Caps { text: "PEOPLE" }
                Text {
                    visible: root.page.people.length > 0
                    text: root.page.people.length
                    textFormat: Text.PlainText
                    color: root.theme.inkTertiary
                    font: root.theme.textFont("sectionCaps")
                }
            }

            Item { width: 1; height: 8 }

            Text {
                objectName: "organizationNoPeople"
                visible: root.page.people.length === 0
                text: "No people yet"
                textFormat: Text.PlainText
                color: root.theme.inkTertiary
                font: root.theme.textFont("bodyMedium")
            }

            Repeater {
                model: root.page.people

                SlideUpEntrance {
                    id: personEntrance

                    required property var modelData

                    theme: root.theme
                    width: sheet.width
                    height: 64
                    delay: personEntrance.modelData.delay

                    PersonRow {
                        objectName: "organizationPerson_" + personEntrance.modelData.id
                        width: personEntrance.width
                        theme: root.theme
                        name: personEntrance.modelData.name
                        subtitle: personEntrance.modelData.subtitle
                        initials: personEntrance.modelData.initials
                        avatarColor: personEntrance.modelData.avatarColor
                        avatarUrl: personEntrance.modelData.avatarUrl
                        spokenLabel: "Person: " + personEntrance.modelData.name
                        menuShown: false
                        onOpenRequested: root.page.openPerson(personEntrance.modelData.id)
                    }
                }
            }

            AddRow {
                id: addPerson

                objectName: "organizationAddPerson"
                width: sheet.width
                theme: root.theme
                text: "Add person"
                onActivated: {
                    const at = addPerson.mapToItem(null, 0, addPerson.height)
                    root.page.addPerson(at.x, at.y, 0, 0)
                }
            }

            AddRow {
                objectName: "organizationAddNote"
                visible: root.page.canAddNote
                width: sheet.width
                theme: root.theme
                text: "Add note"
                onActivated: root.page.addNote()
            }

            Item { width: 1; height: 32 }

            CreatedDayChip {
                objectName: "organizationCreated"
                anchors.horizontalCenter: parent.horizontalCenter
                theme: root.theme
                createdAt: root.page.createdAt
                onOpenDay: route => root.page.openDay(route)
            }

            // The organisation's connections.
            Item { width: 1; height: root.connections ? 32 : 0 }
            Item {
                id: connectionsSlot

                width: sheet.width
                height: root.connections ? root.connections.height : 0
            }
        }
    }

    Binding {
        when: root.connections !== null
        root.connections.parent: connectionsSlot
        root.connections.width: connectionsSlot.width
    }
}
