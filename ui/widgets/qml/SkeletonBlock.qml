import QtQuick
import Quellory.Ui.Widgets

// One rounded placeholder block (radius 8): all the width unless given one.
SkeletonBox {
    width: parent ? parent.width : 0
    height: 48
    cornerRadius: 8
}
