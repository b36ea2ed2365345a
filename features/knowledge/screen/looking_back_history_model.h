#pragma once

// The page of "/memories": past Looking Back memories as a timeline grouped by month, paged on
// while scrolling, each card with its sources, its reflection feedback and "Remove from history";
// "Clear all" in the header while anything is listed.

#include "features/knowledge/linked_item_name.h"
#include "platform/providers/providers.h"
#include "ui/surfaces/surfaces.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class KeyedListModel;

struct LookingBackSeams {
    // A destructive confirmation; true only when confirmed.
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirmLabel)> confirm;
    // A titled choice menu at a rectangle of the window; the chosen entry's value.
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> entries, QString title)>
        showMenu;
    // Opens an item's page ("/" when its kind has none).
    std::function<void(const QString &kind, const QString &id)> openItem;
    std::function<void()> back;
};

class LookingBackHistoryModel : public QObject {
    Q_OBJECT
    // "loading", "error", "empty" or "data".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(bool clearAllShown READ clearAllShown NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    // Rows keyed by "month-<n>" or the memory's id; each row's "values" is a map of what it shows.
    Q_PROPERTY(QObject *entries READ entries CONSTANT)

public:
    enum Role { ValuesRole = Qt::UserRole + 1 };

    LookingBackHistoryModel(ProviderContainer &container, LookingBackSeams seams, QObject *parent = nullptr);
    ~LookingBackHistoryModel() override;

    QString state() const { return m_state; }
    bool clearAllShown() const { return m_state == u"data"; }
    bool loadingMore() const { return m_loadingMore; }
    QObject *entries() const;
    Q_INVOKABLE QString label(const QString &key) const;

    Q_INVOKABLE void back();
    Q_INVOKABLE void refresh();
    // The list was scrolled to within 400 of its end.
    Q_INVOKABLE void nearEnd();
    Q_INVOKABLE void clearAll();
    // The card's "More" menu at that rectangle ("Remove from history").
    Q_INVOKABLE void openMenu(const QString &memoryId, double x, double y, double width, double height);
    // Source `index` of the memory: 0 the hero, then each of its others.
    Q_INVOKABLE void openSource(const QString &memoryId, int index);
    // Helpful / Not helpful pressed on a card, the buttons at that rectangle.
    Q_INVOKABLE void pressHelpful(const QString &memoryId);
    Q_INVOKABLE void pressNotHelpful(const QString &memoryId, double x, double y, double width, double height);

    // The flows, awaitable (tests).
    QCoro::Task<> confirmClearAll();
    QCoro::Task<> confirmRemove(QString memoryId);
    QCoro::Task<> rate(QString memoryId, bool helpful, QRectF anchor);

signals:
    void changed();

private:
    void rebuild();

    ProviderContainer &m_container;
    LookingBackSeams m_seams;
    QString m_state = QStringLiteral("loading");
    bool m_loadingMore = false;
    bool m_busy = false;
    std::unique_ptr<KeyedListModel> m_entries;
    std::vector<std::shared_ptr<void>> m_watches;
    // The cards' items go by their names as loaded now.
    LinkedItemNamesWatch m_names;
};

} // namespace quellory
