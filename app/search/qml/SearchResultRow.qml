import QtQuick

// One result: the kind's icon, the title with the query's marks in bold, the second line, and the
// kind's label at the end.
Rectangle {
    id: row

    required property var modelData
    required property int index
    required property var theme

    signal chosen(int index)

    objectName: "searchRow" + row.index
    height: row.modelData.secondLine ? 52 : 40
    radius: 8
    color: mouse.containsMouse ? row.theme.surfaceSunken : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: row.modelData.title

    Text {
        id: icon
        objectName: "searchRowIcon"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.theme.iconText(row.modelData.iconCode)
        font.family: row.theme.iconFontFamily
        font.pixelSize: 18
        color: row.modelData.iconColor ? row.modelData.iconColor : row.theme.inkSecondary
    }
    Column {
        anchors.left: icon.right
        anchors.leftMargin: 12
        anchors.right: kind.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "searchRowTitle"
            width: parent.width
            text: row.modelData.titleHtml
            textFormat: Text.StyledText
            elide: Text.ElideRight
            font.pixelSize: 14
            font.strikeout: row.modelData.struck
            color: row.theme.ink
        }
        Text {
            visible: text.length > 0
            width: parent.width
            text: row.modelData.secondLine
            elide: Text.ElideRight
            font.pixelSize: 12
            color: row.theme.inkTertiary
        }
    }
    Text {
        id: kind
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.modelData.kindLabel
        font.pixelSize: 11
        color: row.theme.inkTertiary
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.chosen(row.index)
    }
}
