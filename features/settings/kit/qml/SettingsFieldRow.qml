import QtQuick
import Quellory.Settings.Kit
import Quellory.Ui.Theme

// A titled row with a control: on a wide window the text takes the free width, 12 of space, the
// control on the right (at least 48 high); on a compact one (below 600) the text above and the
// control under it, 10 apart, stretched to the full width (at least 56 high).
Item {
    id: root

    required property WindowTheme theme
    property string title: ""
    property string subtitle: ""
    // The control; it is stretched to the row's width when stacked.
    default property alias control: holder.data
    readonly property bool stacked: SettingsKit.fieldRowStacked(root.theme.windowWidth)
    readonly property Item controlItem: holder.children.length > 0 ? holder.children[0] : null
    readonly property real controlWidth: root.controlItem ? root.controlItem.implicitWidth : 0
    readonly property real controlHeight: root.controlItem ? root.controlItem.implicitHeight : 0

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(SettingsKit.fieldRowMinimumHeight(root.theme.windowWidth),
                             root.stacked ? text.implicitHeight + 10 + root.controlHeight + 16
                                          : Math.max(text.implicitHeight, root.controlHeight) + 16)
    height: implicitHeight

    SettingsTitleBlock {
        id: text
        objectName: "settingsFieldText"
        x: 0
        y: root.stacked ? 8 : (root.height - height) / 2
        width: root.stacked ? root.width : Math.max(0, root.width - root.controlWidth - 12)
        theme: root.theme
        title: root.title
        subtitle: root.subtitle
    }
    Item {
        id: holder
        objectName: "settingsFieldControl"
        x: root.stacked ? 0 : root.width - width
        y: root.stacked ? text.y + text.height + 10 : (root.height - height) / 2
        width: root.stacked ? root.width : root.controlWidth
        height: root.controlHeight
        onChildrenChanged: if (root.controlItem) root.controlItem.width = Qt.binding(() => holder.width)
    }
}
