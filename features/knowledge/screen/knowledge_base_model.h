#pragma once

// The page of "/settings/knowledge": the "Knowledge base" header with its "Clear All Memory" menu,
// the What I Know tab (the AI summary, the search, the category chips and the items) and the Review
// tab (the proposed changes, counted on its badge).

#include "platform/providers/providers.h"
#include "ui/surfaces/surfaces.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QRectF>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class KeyedListModel;

// What the page asks of the window.
struct KnowledgePageSeams {
    // A confirmation; true only when confirmed.
    std::function<QCoro::Task<bool>(QString title, QString message, QString confirmLabel)> confirm;
    // A choice menu at a rectangle of the window; the chosen entry's value.
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> entries)> showMenu;
};

class KnowledgeBaseModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(int reviewBadge READ reviewBadge NOTIFY changed)
    // "loading", "error" or "data" for the summary, the items and the proposals.
    Q_PROPERTY(QString summaryState READ summaryState NOTIFY changed)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY changed)
    Q_PROPERTY(QStringList coreFacts READ coreFacts NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // {"name", "label", "selected"}: "All" (name "") then one per category.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QString itemsState READ itemsState NOTIFY changed)
    Q_PROPERTY(QString itemsError READ itemsError NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(bool itemsEmpty READ itemsEmpty NOTIFY changed)
    // Rows keyed by item id; each row's "values" is a map of what the card shows.
    Q_PROPERTY(QObject *items READ items CONSTANT)
    Q_PROPERTY(QString patchesState READ patchesState NOTIFY changed)
    Q_PROPERTY(QString patchesError READ patchesError NOTIFY changed)
    Q_PROPERTY(bool patchesEmpty READ patchesEmpty NOTIFY changed)
    Q_PROPERTY(QObject *patches READ patches CONSTANT)

public:
    enum Role { ValuesRole = Qt::UserRole + 1 };

    KnowledgeBaseModel(ProviderContainer &container, KnowledgePageSeams seams, QObject *parent = nullptr);
    ~KnowledgeBaseModel() override;

    int tab() const { return m_tab; }
    void setTab(int tab);
    int reviewBadge() const { return m_reviewBadge; }
    QString summaryState() const { return m_summaryState; }
    QString summaryText() const { return m_summaryText; }
    QStringList coreFacts() const { return m_coreFacts; }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QVariantList chips() const { return m_chips; }
    QString itemsState() const { return m_itemsState; }
    QString itemsError() const { return m_itemsError; }
    QString emptyTitle() const { return m_emptyTitle; }
    bool itemsEmpty() const { return m_itemsEmpty; }
    QObject *items() const;
    QString patchesState() const { return m_patchesState; }
    QString patchesError() const { return m_patchesError; }
    bool patchesEmpty() const { return m_patchesEmpty; }
    QObject *patches() const;

    // The page's fixed words by key ("title", "whatIKnow", "review", "clearAllMemory", ...).
    Q_INVOKABLE QString label(const QString &key) const;

    // The header's menu at that rectangle: "Clear All Memory" runs confirmClearAll.
    Q_INVOKABLE void openMenu(double x, double y, double width, double height);
    Q_INVOKABLE void selectCategory(const QString &name);
    Q_INVOKABLE void refreshSummary();
    Q_INVOKABLE void refreshItems();
    Q_INVOKABLE void refreshPatches();
    Q_INVOKABLE void togglePin(const QString &id);
    Q_INVOKABLE void deleteItem(const QString &id);
    Q_INVOKABLE void approve(const QString &patchId);
    Q_INVOKABLE void reject(const QString &patchId);

    // The flows, awaitable (tests).
    QCoro::Task<> confirmClearAll();
    QCoro::Task<> runTogglePin(QString id);
    QCoro::Task<> runDelete(QString id);
    QCoro::Task<> runReview(QString patchId, bool approve);

signals:
    void changed();
    void tabChanged();

private:
    void rebuild();
    void rebuildItems();
    void rebuildPatches();

    ProviderContainer &m_container;
    KnowledgePageSeams m_seams;
    int m_tab = 0;
    int m_reviewBadge = 0;
    QString m_summaryState;
    QString m_summaryText;
    QStringList m_coreFacts;
    QString m_query;
    QVariantList m_chips;
    QString m_itemsState;
    QString m_itemsError;
    QString m_emptyTitle;
    bool m_itemsEmpty = false;
    QString m_patchesState;
    QString m_patchesError;
    bool m_patchesEmpty = false;
    std::unique_ptr<KeyedListModel> m_items;
    std::unique_ptr<KeyedListModel> m_patches;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
