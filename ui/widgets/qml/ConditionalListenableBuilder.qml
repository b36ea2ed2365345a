import QtQuick
import Quellory.Ui.Widgets

// Shows `child` while `test` holds, re-checked at each notice of the listenable's signal (and no
// other change). The child is made when the test starts to hold and kept while it goes on holding.
// A `builder`, when given, is made once and gets the child (or null) as its `child` at every
// rebuild, to place it; without one the child fills this item.
Item {
    id: root

    property alias listenable: condition.listenable
    property alias signalName: condition.signalName
    property alias test: condition.test
    property Component child
    property Component builder
    readonly property bool childShown: condition.holds
    readonly property int builds: condition.builds

    signal rebuilt()

    implicitWidth: root.content.implicitWidth
    implicitHeight: root.content.implicitHeight

    ListenableCondition {
        id: condition
        onRebuilt: {
            root.handOver();
            root.rebuilt();
        }
    }

    Loader {
        id: childLoader
        active: condition.holds
        visible: !root.builder
        anchors.fill: parent
        sourceComponent: root.child
        onLoaded: root.handOver()
    }

    Loader {
        id: builderLoader
        active: !!root.builder
        anchors.fill: parent
        sourceComponent: root.builder
        onLoaded: root.handOver()
    }

    readonly property Loader content: root.builder ? builderLoader : childLoader

    function handOver() {
        if (builderLoader.item)
            builderLoader.item.child = condition.holds ? childLoader.item : null;
    }
}
