import QtQuick

// The list's footer under the blocks: takes in the editor's footer content while it is given.
Item {
    id: slot

    property Item content: null

    height: slot.content !== null ? slot.content.height : 0

    Binding {
        when: slot.content !== null
        target: slot.content
        property: "parent"
        value: slot
    }
}
