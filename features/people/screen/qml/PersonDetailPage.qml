pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quellory.People
import Quellory.Tasks.Row
import Quellory.Ui.Controls
import Quellory.Ui.Layout
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// The person page: the app bar (back, favourite, view connections, more options), then the loading
// lines, the failure with Retry, "Person not found", nothing while a delete runs, or the sheet:
// avatar, name, organisation, e-mail rows, phone, role, tags, notes and the created line.
Item {
    id: root

    required property PersonDetailModel page
    required property WindowTheme theme
    // The person's connections panel, when the window gives one.
    property Item connections: null

    Rectangle {
        anchors.fill: parent
        color: root.theme.background
    }

    Keys.onEscapePressed: root.page.back()

    // The field with the keys stays in view as they move down the sheet.
    FocusInView { flickable: flick }

    DetailPageBar {
        id: bar

        width: root.width
        theme: root.theme
        prefix: "person"
        itemShown: root.page.state === "person"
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

        objectName: "personLoading"
        visible: root.page.state === "loading"
        x: 24
        y: bar.height + 20
        width: Math.min(720, root.width) - 48
        spacing: 12
        Accessible.name: "Loading this person"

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
        objectName: "personError"
        visible: root.page.state === "error"
        y: bar.height
        width: root.width
        height: root.height - bar.height
        model: root.page.errorState
        theme: root.theme
    }

    Column {
        objectName: "personNotFound"
        visible: root.page.state === "missing"
        anchors.centerIn: parent
        spacing: 16

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.page.glyph("person")
            textFormat: Text.PlainText
            color: root.theme.inkTertiary
            font.family: root.theme.iconFontFamily
            font.pixelSize: 64
        }
        Text {
            text: "Person not found"
            textFormat: Text.PlainText
            color: root.theme.ink
            font.pixelSize: 22
            font.weight: Font.Medium
        }
    }

    // At most 720 wide: the sheet at the top, the connections at the bottom of the window.
    DetailPageFrame {
        id: flick

        objectName: "personSheet"
        visible: root.page.state === "person"
        y: bar.height
        width: root.width
        height: root.height - bar.height
        maximumWidth: 720
        compact: root.theme.compact
        paddingLeft: 24
        paddingRight: 24

        header: Column {
            id: sheet

            width: parent ? parent.width : 0

            Item { width: 1; height: 8 }

            Rectangle {
                objectName: "personAvatar"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 88
                height: 88
                radius: 44
                color: Qt.rgba(root.page.avatarColor.r, root.page.avatarColor.g, root.page.avatarColor.b, 0.15)

                Text {
                    anchors.centerIn: parent
                    text: root.page.initials
                    textFormat: Text.PlainText
                    color: root.theme.ink
                    font.pixelSize: 28
                    font.weight: Font.Black
                }
            }

            Item { width: 1; height: 20 }

            TextField {
                objectName: "personName"
                width: sheet.width
                background: null
                horizontalAlignment: TextInput.AlignHCenter
                placeholderText: "Name"
                placeholderTextColor: root.theme.inkTertiary
                color: root.theme.ink
                font.pixelSize: 24
                font.weight: Font.Medium
                maximumLength: 200
                text: root.page.name
                Accessible.name: "Name"
                onTextEdited: root.page.setName(text)
            }

            Item { width: 1; height: 8 }

            // The organisation: a button that opens the picker.
            Pressable {
                id: organization

                objectName: "personOrganization"
                readonly property bool set: root.page.organizationName.length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                theme: root.theme
                width: orgRow.width + 8
                height: 28
                borderRadius: 6
                label: organization.set ? root.page.organizationName : "Add organization"
                onActivated: root.page.chooseOrganization()

                Row {
                    id: orgRow

                    spacing: 6

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.page.glyph("business")
                        textFormat: Text.PlainText
                        color: organization.set ? root.theme.inkSecondary : root.theme.inkTertiary
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 14
                    }
                    Text {
                        objectName: "personOrganizationName"
                        anchors.verticalCenter: parent.verticalCenter
                        text: organization.set ? root.page.organizationName : "Add organization"
                        textFormat: Text.PlainText
                        color: organization.set ? root.theme.ink : (organization.hovered ? root.theme.inkSecondary : root.theme.inkTertiary)
                        font.pixelSize: 14
                        font.underline: organization.set && organization.hovered
                    }
                    Text {
                        visible: organization.set
                        anchors.verticalCenter: parent.verticalCenter
                        leftPadding: -2
                        text: root.page.glyph("chevron_right")
                        textFormat: Text.PlainText
                        color: root.theme.inkSecondary
                        font.family: root.theme.iconFontFamily
                        font.pixelSize: 16
                    }
                }
            }

            Item { width: 1; height: 32 - 24 }
            PageDivider { theme: root.theme }

            EmailListEditor {
                width: sheet.width
                page: root.page
                theme: root.theme
            }

            LabeledInputRow {
                objectName: "personPhone"
                width: sheet.width
                theme: root.theme
                icon: root.page.glyph("phone")
                label: "Phone"
                hint: "Add phone"
                maximumLength: 50
                keyboard: "phone"
                text: root.page.phone
                hasRowAction: root.page.phoneStored
                copyGlyph: root.page.glyph("content_copy")
                onEdited: text => root.page.setPhone(text)
                onRowAction: root.page.copyPhone()
            }

            LabeledInputRow {
                objectName: "personRole"
                width: sheet.width
                theme: root.theme
                icon: root.page.glyph("work")
                label: "Role"
                hint: "Add role"
                maximumLength: 100
                text: root.page.role
                onEdited: text => root.page.setRole(text)
            }

            Item { width: 1; height: 24 + 8 }

            EntityTagsRow {
                objectName: "personTags"
                width: sheet.width
                theme: root.theme
                tags: root.page.tagChips
                onOpenTagPicker: anchor => root.page.openTagPicker(anchor)
            }

            Item { width: 1; height: 8 }
            PageDivider { theme: root.theme }

            Text {
                text: "Notes"
                textFormat: Text.PlainText
                color: root.theme.inkSecondary
                font.pixelSize: 12
                font.weight: Font.Bold
                font.letterSpacing: 0.5
            }

            Item { width: 1; height: 12 }

            MentionNotesField {
                width: sheet.width
                theme: root.theme
                notes: root.page.notes
                fieldName: "personNotes"
            }
            Item { width: 1; height: 24 }
            PageDivider { theme: root.theme }

            AliasEditor {
                width: sheet.width
                model: root.page.aliases
                theme: root.theme
                linkGlyph: root.page.glyph("link")
                removeGlyph: root.page.glyph("close")
            }

            Item { width: 1; height: 32 }

            CreatedDayChip {
                objectName: "personCreated"
                anchors.horizontalCenter: parent.horizontalCenter
                theme: root.theme
                createdAt: root.page.createdAt
                onOpenDay: route => root.page.openDay(route)
            }
        }

        // The person's connections.
        body: Item {
            id: connectionsSlot

            width: parent ? parent.width : 0
            height: root.connections ? root.connections.height : 0
        }
    }

    Binding {
        when: root.connections !== null
        root.connections.parent: connectionsSlot
        root.connections.width: connectionsSlot.width
    }
}
