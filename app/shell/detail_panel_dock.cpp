/*
 * Picks the header text and full-page route for whatever the window's PanelLayoutState shows, and
 * turns the panel's buttons into calls on that state. A content change rebuilds the cached header
 * and emits changed, while a layout change only passes changed on. Router moves come in through
 * followLocation, which also refreshes the header and may queue a return to the daily note. The
 * layout state is held through a QPointer and may be null, so methods test it before use.
 */
#include "app/shell/detail_panel_dock.h"

#include "app/shell/panel_layout.h"
#include "platform/async/scheduler.h"
#include "ui/theme/layout_tokens.h"
#include "ui/theme/material_icons.h"

namespace quellory {

bool isDailyNoteHomeRoute(const QString &location)
{
    return location == u"/tasks/today" || location == u"/home";
}

DetailPanelHeaderText detailPanelHeaderFor(const DetailPanelContent &content, const QString &location)
{
    switch (content.kind) {
    case DetailPanelContent::Kind::task:
        return {isDailyNoteHomeRoute(location) ? QStringLiteral("Back to note") : QStringLiteral("Close task"),
                QStringLiteral("check_circle_outline"), QStringLiteral("Task details")};
    case DetailPanelContent::Kind::note:
        return {QStringLiteral("Back to note"), QStringLiteral("description"), QStringLiteral("Note")};
    case DetailPanelContent::Kind::dailyNote:
        // Leaves the switch for the shared return below, which has no back label and so no back
        // button.
        break;
    }
    return {QString(), QStringLiteral("today"), QStringLiteral("Daily note")};
}

std::optional<QString> detailPanelFullViewRoute(const DetailPanelContent &content,
                                                const std::optional<QString> &dailyNoteId)
{
    switch (content.kind) {
    case DetailPanelContent::Kind::task:
        return QStringLiteral("/tasks/") + content.id;
    case DetailPanelContent::Kind::note:
        return QStringLiteral("/notes/") + content.id;
    case DetailPanelContent::Kind::dailyNote:
        break;
    }
    // An empty id counts as unknown; otherwise the route would be a bare "/notes/".
    if (dailyNoteId && !dailyNoteId->isEmpty())
        return QStringLiteral("/notes/") + *dailyNoteId;
    return std::nullopt;
}

DetailPanelDock::DetailPanelDock(PanelLayoutState *panels, Scheduler &scheduler, DetailPanelDockSeams seams,
                                 QObject *parent)
    : QObject(parent), m_panels(panels), m_scheduler(scheduler), m_seams(std::move(seams))
{
    if (m_panels) {
        connect(m_panels, &PanelLayoutState::detailContentChanged, this, &DetailPanelDock::refresh);
        connect(m_panels, &PanelLayoutState::layoutChanged, this, &DetailPanelDock::changed);
    }
    // No location has been seen yet, so a task's back label reads "Close task" until
    // followLocation brings a home route.
    refresh();
}

DetailPanelDock::~DetailPanelDock() = default;

int DetailPanelDock::contentKind() const
{
    return m_panels ? m_panels->detailContentKind() : 0;
}

QString DetailPanelDock::contentId() const
{
    return m_panels ? m_panels->detailContentId() : QString();
}

QString DetailPanelDock::icon() const
{
    return materialIconTextNamed(m_header.icon);
}

bool DetailPanelDock::canOpenFullView() const
{
    if (!m_panels)
        return false;
    // The daily note's page is known only once the window can name today's note.
    return m_panels->detailContent().kind != DetailPanelContent::Kind::dailyNote || m_seams.dailyNoteId;
}

QString DetailPanelDock::collapseLabel() const
{
    return QStringLiteral("Collapse panel (%1)").arg(shortcutLabel(QStringLiteral("\\")));
}

bool DetailPanelDock::toggleShown() const
{
    if (!m_panels || m_panels->focusMode() || !m_panels->detailPanelBuilt() || m_panels->detailDocked())
        return false;
    // With a 1500 window, the sidebar shown and a docked 420 assistant, the page has 1500 - 261 -
    // 420 = 819, under 1100. Closing the assistant gives 1239, so the strip shows.
    return m_panels->canDockDetail() || closingAiWouldMakeRoom(m_panels->layout());
}

QString DetailPanelDock::toggleShortcut() const
{
    return shortcutLabel(QStringLiteral("\\"));
}

void DetailPanelDock::showPanel()
{
    if (m_panels)
        m_panels->prepareForDetail();
}

void DetailPanelDock::refresh()
{
    const QString location = m_previousLocation.value_or(QString());
    m_header = m_panels ? detailPanelHeaderFor(m_panels->detailContent(), location) : DetailPanelHeaderText{};
    emit changed();
}

void DetailPanelDock::followLocation(const QString &location)
{
    // Compared before the stored location is overwritten, or no move would ever be seen. With no
    // previous location this is false.
    const bool moved = m_previousLocation && *m_previousLocation != location;
    m_previousLocation = location;
    refresh();
    if (!moved || !m_panels || m_panels->detailContent().kind == DetailPanelContent::Kind::dailyNote)
        return;
    // The timer goes with the dock, so a dock taken down meanwhile resets nothing.
    m_reset = m_scheduler.singleShot(std::chrono::milliseconds(0), [panels = m_panels] {
        // The lambda holds its own QPointer copy, which turns null if the layout state is
        // destroyed before the timer fires.
        if (panels)
            panels->resetPanelToDailyNote();
    });
}

void DetailPanelDock::back()
{
    if (m_panels)
        m_panels->resetPanelToDailyNote();
}

void DetailPanelDock::openFullView()
{
    if (!m_panels)
        return;
    // The seam may be unset, and calling an empty std::function throws.
    const std::optional<QString> dailyNote =
        m_seams.dailyNoteId ? m_seams.dailyNoteId() : std::optional<QString>();
    const auto route = detailPanelFullViewRoute(m_panels->detailContent(), dailyNote);
    // Pushed first: the route change then returns the panel's content to the daily note.
    if (route && m_seams.push)
        m_seams.push(*route);
    // Tested again because push runs outside code that could have destroyed the state. The panel
    // hides even when there was no route to push.
    if (m_panels)
        m_panels->closeDetailPanel(false);
}

void DetailPanelDock::collapse()
{
    if (m_panels)
        m_panels->closeDetailPanel(true);
}

} // namespace quellory
