import QtQuick
import Quellory.Organisation.Tags
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// One tag's page as the window shows it at "/tags/<id>".
Item {
    id: tagPage

    required property WindowTheme theme
    required property PageHost host
    readonly property TagPageModel pageModel: tagPage.host.createModel(tagPage) as TagPageModel

    objectName: "tagPage"

    TagPage {
        anchors.fill: parent
        page: tagPage.pageModel
        theme: tagPage.theme
    }
}
