#pragma once

// The side detail panel's own state beside the page: the header of what it shows (back, icon,
// title), its actions (back to the daily note, open the full page, collapse), and the return to
// the daily note after the user moves to another page while it shows a task or a note.

#include "app/shell/panel_layout_state.h"
#include "platform/async/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace quellory {

// The routes on which the daily note is the page's companion: "/tasks/today" and "/home".
bool isDailyNoteHomeRoute(const QString &location);

struct DetailPanelHeaderText {
    QString backLabel; // empty: no back button
    QString icon;      // a Material icon name
    QString title;
    bool operator==(const DetailPanelHeaderText &) const = default;
};

DetailPanelHeaderText detailPanelHeaderFor(const DetailPanelContent &content, const QString &location);

// The page "Open full view" pushes: the task's or the note's; for the daily note the note's once it
// is known, else none.
std::optional<QString> detailPanelFullViewRoute(const DetailPanelContent &content,
                                                const std::optional<QString> &dailyNoteId);

struct DetailPanelDockSeams {
    std::function<void(const QString &route)> push;
    // Today's daily note, when this window knows it; absent while it has no daily note view.
    std::function<std::optional<QString>()> dailyNoteId;
};

class DetailPanelDock : public QObject {
    Q_OBJECT
    Q_PROPERTY(int contentKind READ contentKind NOTIFY changed)
    Q_PROPERTY(QString contentId READ contentId NOTIFY changed)
    Q_PROPERTY(bool hasBack READ hasBack NOTIFY changed)
    Q_PROPERTY(QString backLabel READ backLabel NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // "Open full view" is offered only where it leads to a page.
    Q_PROPERTY(bool canOpenFullView READ canOpenFullView NOTIFY changed)
    Q_PROPERTY(QString openFullViewLabel READ openFullViewLabel CONSTANT)
    Q_PROPERTY(QString collapseLabel READ collapseLabel CONSTANT)
    // The strip at the page's edge that shows the panel again: while it is not docked but fits, or
    // would fit once a docked assistant panel closed.
    Q_PROPERTY(bool toggleShown READ toggleShown NOTIFY changed)
    // The shortcut that toggles the panel, as its tooltip shows it ("Ctrl+\\").
    Q_PROPERTY(QString toggleShortcut READ toggleShortcut CONSTANT)

public:
    DetailPanelDock(PanelLayoutState *panels, Scheduler &scheduler, DetailPanelDockSeams seams,
                    QObject *parent = nullptr);
    ~DetailPanelDock() override;

    int contentKind() const;
    QString contentId() const;
    bool hasBack() const { return !m_header.backLabel.isEmpty(); }
    QString backLabel() const { return m_header.backLabel; }
    QString icon() const;
    QString title() const { return m_header.title; }
    bool canOpenFullView() const;
    QString openFullViewLabel() const { return QStringLiteral("Open full view"); }
    QString collapseLabel() const;
    bool toggleShown() const;
    QString toggleShortcut() const;

    // The router's location, at the start and after every move (the header's back label follows
    // it). After a move, a panel showing a task or a note goes back to the daily note on the next
    // turn (never while the page is being built). The first location seen resets nothing.
    void followLocation(const QString &location);

    Q_INVOKABLE void back();
    // Pushes the shown item's page, then hides the panel without storing that.
    Q_INVOKABLE void openFullView();
    // Hides the panel and stores it.
    Q_INVOKABLE void collapse();
    // The toggle strip: makes room (closing a docked assistant when that alone does), then shows
    // the panel and stores it.
    Q_INVOKABLE void showPanel();

signals:
    void changed();

private:
    void refresh();

    QPointer<PanelLayoutState> m_panels;
    Scheduler &m_scheduler;
    DetailPanelDockSeams m_seams;
    std::optional<QString> m_previousLocation;
    DetailPanelHeaderText m_header;
    Timer m_reset;
};

} // namespace quellory
