import QtQuick

// A drawn text that a screen reader reads: in the accessible tree as static text (or a heading)
// named by what it shows. Qt Quick's own Text stays out of the tree unless it says what it is.
Text {
    id: root

    // A title over a part of the screen: a screen reader lists it among the headings.
    property bool heading: false

    textFormat: Text.PlainText
    Accessible.role: root.heading ? Accessible.Heading : Accessible.StaticText
    Accessible.name: root.text
}
