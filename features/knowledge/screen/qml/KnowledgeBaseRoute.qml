import QtQuick
import Quellory.Knowledge
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The knowledge base as the window shows it at "/settings/knowledge".
Item {
    id: knowledgePage

    required property WindowTheme theme
    required property PageHost host
    readonly property KnowledgeBaseModel pageModel: knowledgePage.host.createModel(knowledgePage) as KnowledgeBaseModel

    objectName: "knowledgePage"

    KnowledgeBasePage {
        anchors.fill: parent
        page: knowledgePage.pageModel
        theme: knowledgePage.theme
    }
}
