#pragma once

// The merge dialog's state for one source tag: its own search, the candidate targets in the tags
// list's order, the chosen target and the merge running.

#include "core/model/organisation.h"
#include "features/organisation/public/tags_page_rules.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

class MergeTagForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)
    Q_PROPERTY(bool searchShown READ searchShown NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // Maps of "id", "name", "color", "count" and "chosen".
    Q_PROPERTY(QVariantList candidates READ candidates NOTIFY changed)
    Q_PROPERTY(QString noCandidatesText READ noCandidatesText NOTIFY changed)
    Q_PROPERTY(bool merging READ merging NOTIFY changed)
    Q_PROPERTY(bool canMerge READ canMerge NOTIFY changed)
    Q_PROPERTY(QString mergeLabel READ mergeLabel NOTIFY changed)
    // label() answers the fixed texts "searchHint" and "cancel".

public:
    // `shown` answers whether the dialog is still shown.
    MergeTagForm(ProviderContainer &container, Tag source, std::function<bool()> shown, QObject *parent = nullptr);
    ~MergeTagForm() override;

    QString title() const { return mergeDialogTitle(m_source); }
    QString explanation() const { return mergeExplanation(m_source); }
    bool searchShown() const { return m_all.size() > 8; }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QVariantList candidates() const;
    QString noCandidatesText() const { return mergeNoCandidatesText(m_query, qsizetype(m_all.size())); }
    bool merging() const { return m_merging; }
    bool canMerge() const { return m_target.has_value() && !m_merging; }
    // A fixed text of the view by its key.
    Q_INVOKABLE QString label(const QString &key) const { return labels().value(key).toString(); }
    static QVariantMap labels()
    {
        return {{QStringLiteral("searchHint"), QStringLiteral("Find a tag…")}, {QStringLiteral("cancel"), QStringLiteral("Cancel")}};
    }
    QString mergeLabel() const { return m_merging ? QStringLiteral("Merging…") : QStringLiteral("Merge"); }

    Q_INVOKABLE void choose(const QString &tagId);
    // Enter or Space on a focused row: merges only when it is the chosen target.
    Q_INVOKABLE void activate(const QString &tagId);
    Q_INVOKABLE void merge();
    Q_INVOKABLE void cancel();

    bool merged() const { return m_merged; }
    TagList candidateTags() const;

signals:
    void changed();
    void finished();

private:
    static QCoro::Task<> runMerge(QPointer<MergeTagForm> self, ProviderContainer *container, QString targetId,
                                  QString targetName, QString sourceId);

    ProviderContainer &m_container;
    Tag m_source;
    std::function<bool()> m_shown;
    TagList m_all;
    QString m_query;
    std::optional<QString> m_target;
    bool m_merging = false;
    bool m_merged = false;
    std::shared_ptr<void> m_watch;
};

} // namespace quellory
