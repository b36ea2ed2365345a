import QtQuick
import Quellory.Calendar.DatePage
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The page of one date as the window shows it at "/dates/<date>".
Item {
    id: datePage

    required property WindowTheme theme
    required property PageHost host
    readonly property DatePageModel pageModel: datePage.host.createModel(datePage) as DatePageModel

    objectName: "datePage"

    DatePage {
        anchors.fill: parent
        page: datePage.pageModel
        theme: datePage.theme
    }
}
