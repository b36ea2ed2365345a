import QtQuick

// Makes the editor's footer slot. In a file of its own, without bound components, as the list makes
// its footer in a context of its own.
Item {
    readonly property Component slot: Component {
        BlockEditorFooterSlot {}
    }

    visible: false
}
