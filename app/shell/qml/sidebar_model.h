#pragma once

// The destination rows of the wide sidebar and the compact drawer as QML draws them: which rows,
// in which section, their icons, active flags and count badges, and what a tap on one does.

#include "app/palette/nav_destinations.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <vector>

namespace quellory {

// Declared with the sidebar layout; only its label is kept here.
struct HotkeyBinding;

class SidebarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window with its navigation seams")
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY rowsChanged)
    Q_PROPERTY(bool aiAvailable READ aiAvailable WRITE setAiAvailable NOTIFY rowsChanged)
    // Each row as a map: destination (member name), label, iconText, selectedIconText, mirrored,
    // active, badgeCount, overdueCount, badgeText, tooltip.
    // The wide sidebar: Inbox, Today, Tomorrow and Next 7 Days above the divider, the other shown
    // destinations under "Views", and the footer's Scratch Pad and Settings buttons.
    Q_PROPERTY(QVariantList topRows READ topRows NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList viewRows READ viewRows NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList footerRows READ footerRows NOTIFY rowsChanged)
    // The drawer: every shown destination under "Views", then Scratch Pad, AI Chat (while the
    // assistant is available) and Settings.
    Q_PROPERTY(QVariantList drawerRows READ drawerRows NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList drawerActionRows READ drawerActionRows NOTIFY rowsChanged)
    // The label of the shown destination active at the location (the compact header's title).
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY rowsChanged)
    Q_PROPERTY(QString viewsTitle READ viewsTitle CONSTANT)
    Q_PROPERTY(QString searchText READ searchText CONSTANT)
    Q_PROPERTY(QString searchTooltip READ searchTooltip CONSTANT)
    Q_PROPERTY(QString collapseTooltip READ collapseTooltip CONSTANT)
    // The drawer's "Search" entry, drawn like a destination row.
    Q_PROPERTY(QVariantMap drawerSearchRow READ drawerSearchRow CONSTANT)

public:
    // Starts with every view shown by default, no counts and no scratch-pad hotkey.
    explicit SidebarModel(QObject *parent = nullptr);

    QString location() const { return m_location; }
    void setLocation(const QString &location);
    bool aiAvailable() const { return m_aiAvailable; }
    void setAiAvailable(bool available);
    // From shownViewOrderProvider.
    void setShownOrder(std::vector<NavDestinationId> shownOrder);
    void setCounts(const NavCounts &counts);
    void setScratchPadHotkey(const HotkeyBinding &binding);
    // What a tap needs of the window (router, scratch pad, assistant); until all five are given,
    // a tap only emits destinationOpened.
    void setTapSeams(NavTapSeams seams);

    QVariantList topRows() const;
    QVariantList viewRows() const;
    QVariantList footerRows() const;
    QVariantList drawerRows() const;
    QVariantList drawerActionRows() const;
    QString currentTitle() const;
    QString viewsTitle() const;
    QString searchText() const;
    QString searchTooltip() const;
    QString collapseTooltip() const;
    QVariantMap drawerSearchRow() const;

    // A tap on a row: goes to the destination (or toggles the scratch pad or assistant).
    Q_INVOKABLE void openDestination(const QString &destination);
    // The search entry: quick find is opened by whoever listens.
    Q_INVOKABLE void openSearch();

signals:
    void rowsChanged();
    void destinationOpened(quellory::NavDestinationId destination);
    void searchRequested();

private:
    QVariantMap row(NavDestinationId id) const;
    QVariantList rows(const std::vector<NavDestinationId> &ids) const;

    QString m_location;
    bool m_aiAvailable = false;
    std::vector<NavDestinationId> m_shownOrder;
    NavCounts m_counts;
    // The scratch-pad hotkey in symbols, empty without one.
    QString m_scratchPadHotkeyLabel;
    NavTapSeams m_seams;
};

} // namespace quellory
