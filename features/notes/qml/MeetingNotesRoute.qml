import QtQuick
import Quellory.Notes
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The meeting notes as the window shows them.
Item {
    id: meetingNotesPage

    required property WindowTheme theme
    required property PageHost host
    readonly property MeetingNotesScreenModel screenModel: meetingNotesPage.host.createModel(meetingNotesPage) as MeetingNotesScreenModel

    objectName: "meetingNotesPage"

    MeetingNotesScreen {
        anchors.fill: parent
        meetingNotes: meetingNotesPage.screenModel
        theme: meetingNotesPage.theme
        sidebarCollapsed: meetingNotesPage.host.shell?.sidebarCollapsed ?? false
        onSearchRequested: meetingNotesPage.host.shell?.showQuickFind()
        onMenuRequested: meetingNotesPage.host.shell?.openDrawer()
    }
}
