import QtQuick
import Quellory.CalendarScreen
import Quellory.Ui.Layout
import Quellory.Ui.Pages
import Quellory.Ui.Theme

// The calendar screen as the window shows it at "/calendar", in the page scaffold: the wheel over
// the header, the view bar or the margins scrolls the shown view.
Item {
    id: calendarPage

    required property WindowTheme theme
    required property PageHost host
    readonly property CalendarScreenModel screenModel: calendarPage.host.createModel(calendarPage) as CalendarScreenModel

    objectName: "calendarPage"

    PageScaffold {
        anchors.fill: parent
        theme: calendarPage.theme
        scrollView: calendar.shownList

        CalendarScreen {
            id: calendar

            anchors.fill: parent
            screen: calendarPage.screenModel
            theme: calendarPage.theme
            sidebarCollapsed: calendarPage.host.shell?.sidebarCollapsed ?? false
            onSearchRequested: calendarPage.host.shell?.showQuickFind()
            onMenuRequested: calendarPage.host.shell?.openDrawer()
        }
    }
}
