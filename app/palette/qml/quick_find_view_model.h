#pragma once

// Quick find as QML sees it: the controller's state flattened into the rows, chips and texts the
// palette draws, and the keys and taps it forwards. Rows carry their highlight runs and second line
// ready to draw, so the view holds no rules of its own.

#include "app/palette/quick_find_controller.h"
#include "app/palette/quick_find_row.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <memory>

namespace quellory {

class QuickFindViewModel : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(QuickFindModel)
    QML_UNCREATABLE("Made by the window with its provider container")
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(QString leadingIcon READ leadingIcon NOTIFY changed)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(QStringList recentQueries READ recentQueries NOTIFY changed)
    Q_PROPERTY(bool showsRecent READ showsRecent NOTIFY changed)
    Q_PROPERTY(QString resultsPhase READ resultsPhase NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString messageIcon READ messageIcon NOTIFY changed)
    Q_PROPERTY(bool showsDegradedNotice READ showsDegradedNotice NOTIFY changed)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)

public:
    QuickFindViewModel(ProviderContainer &container, QuickFindSeams seams, bool assistantAvailable,
                       QuickFindRowContext rowContext, QObject *parent = nullptr);

    QuickFindController &controller() { return m_controller; }

    QString text() const { return m_controller.state().text(); }
    // "idle", "command" or "results".
    QString mode() const;
    QString hint() const { return QuickFindState::searchHint; }
    QString leadingIcon() const;
    // One map per drawn line of the list: {type: "heading", label, action}, {type: "recent"} (the
    // recent chips, drawn from recentQueries) or {type: "row", index,
    // icon, iconColor, label, runs: [{text, bold}], secondLine, dueTone, priority, struck, archived,
    // kindLabel}. `index` is the row's place in the selection order.
    QVariantList entries() const;
    int selectedIndex() const { return m_controller.state().selectedIndex(); }
    QStringList recentQueries() const { return m_controller.state().recentQueries(); }
    bool showsRecent() const { return m_controller.state().showsRecent(); }
    // "loading", "failed", "empty" or "answered" (results mode only).
    QString resultsPhase() const;
    // The list area's sentence when it shows no rows: no commands, failure or empty answer.
    QString message() const;
    QString messageIcon() const;
    bool showsDegradedNotice() const;
    // The include switches, then one chip per kind: {id, label, icon, selected}.
    QVariantList chips() const;

    Q_INVOKABLE void opened() { m_controller.opened(); }
    Q_INVOKABLE void setText(const QString &text) { m_controller.setText(text); }
    Q_INVOKABLE void setRecentQueries(const QStringList &queries);
    Q_INVOKABLE void chooseRecentQuery(const QString &query) { m_controller.chooseRecentQuery(query); }
    Q_INVOKABLE void clearRecent();
    // A chip's `id` from `chips`.
    Q_INVOKABLE void toggleChip(const QString &id);
    Q_INVOKABLE void retry() { m_controller.retry(); }
    // Qt key codes of Down, Up, Return/Enter and Escape; answers whether the key was handled.
    Q_INVOKABLE bool pressKey(int key, bool fieldHasFocus);
    Q_INVOKABLE void hoverRow(int row, double x, double y) { m_controller.hoverRow(row, QPointF(x, y)); }
    Q_INVOKABLE void clickRow(int row) { m_controller.clickRow(row); }

    // Called by "Clear" in the recent heading.
    std::function<void()> clearRecentSearches;

signals:
    void changed();
    // Escape emptied the field: the view clears and refocuses it.
    void textCleared();

private:
    QVariantMap resultEntry(int index, const SearchResult &result) const;

    ProviderContainer &m_container;
    QuickFindRowContext m_rowContext;
    QuickFindController m_controller;
};

} // namespace quellory
