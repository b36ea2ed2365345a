import QtQuick
import Quellory.Ui.Widgets
import Quellory.Ui.Theme

// Two pill placeholders where chips will be.
Flow {
    id: root

    required property WindowTheme theme
    property SkeletonLoader loader: null

    spacing: 8

    SkeletonBox { width: 62; height: 26; cornerRadius: 13; theme: root.theme; loader: root.loader }
    SkeletonBox { width: 84; height: 26; cornerRadius: 13; theme: root.theme; loader: root.loader }
}
