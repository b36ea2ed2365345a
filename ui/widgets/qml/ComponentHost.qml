import QtQuick

// Makes one object of a component in the component's own context (so a page's bound components
// can be shown inside shared views) and takes that object's implicit size. With `fill` the object
// follows the host's width. `properties` are set on the object as it is made and again whenever
// they change.
Item {
    id: host

    property Component component: null
    property var properties: ({})
    property bool fill: false
    property Item item: null
    property bool ready: false

    implicitWidth: host.item ? host.item.implicitWidth : 0
    implicitHeight: host.item ? host.item.implicitHeight : 0

    function rebuild() {
        // The old object leaves the scene at once: its deletion waits for the event loop, and until
        // then it would still show (and be found) beside the new one.
        if (host.item) {
            host.item.visible = false;
            host.item.parent = null;
            host.item.destroy();
        }
        host.item = host.component ? host.component.createObject(host, host.properties) as Item : null;
        if (host.item && host.fill)
            host.item.width = Qt.binding(() => host.width);
    }

    // After the change that swapped the component has run its course: a page being taken down can
    // swap it (the window turning compact) while its context goes, and making an object from it then
    // crashes the engine. A host gone by then makes nothing.
    onComponentChanged: if (host.ready) later.restart()
    onPropertiesChanged: {
        if (host.item)
            for (const name in host.properties) {
                if (name in host.item)
                    host.item[name] = host.properties[name];
            }
    }

    Timer {
        id: later

        interval: 0
        onTriggered: host.rebuild()
    }
    Component.onCompleted: {
        host.ready = true;
        host.rebuild();
    }
}
