#pragma once

// The page of "/tags/<id>": the tag's header (its chip and "#" name) and everything that carries the
// tag, grouped by kind, loaded from the service on every visit.

#include "core/model/organisation.h"
#include "platform/providers/providers.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

struct TagPageSeams {
    // Opens an item: the kind word and its id.
    std::function<void(const QString &kind, const QString &id)> openItem;
    // Pops the page, or goes to "/tasks/today" when nothing can be popped.
    std::function<void()> back;
};

class TagPageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // Shown only while the tags list holds the tag.
    Q_PROPERTY(bool chipShown READ chipShown NOTIFY changed)
    Q_PROPERTY(QString chipName READ chipName NOTIFY changed)
    // The tag's colour, empty when it has none.
    Q_PROPERTY(QString chipColor READ chipColor NOTIFY changed)
    // "loading", "error", "empty" or "loaded".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorTitle READ errorTitle CONSTANT)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    // Maps of "label", "kind", "color", "icon" (a code point), "count" and "items" (maps of "id", "name", "subtitle").
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    // label() answers the fixed texts "back" and "retry".

public:
    TagPageModel(ProviderContainer &container, QString tagId, TagPageSeams seams, QObject *parent = nullptr);
    ~TagPageModel() override;

    QString title() const;
    bool chipShown() const { return m_listed.has_value(); }
    QString chipName() const { return m_listed ? m_listed->name : QString(); }
    QString chipColor() const;
    QString state() const { return m_state; }
    static QString errorTitle() { return QStringLiteral("Could not load tag"); }
    QString errorMessage() const { return m_errorMessage; }
    static QString emptyTitle() { return QStringLiteral("No tagged items"); }
    static QString emptyText();
    QVariantList sections() const { return m_sections; }
    // A fixed text of the view by its key.
    Q_INVOKABLE QString label(const QString &key) const { return labels().value(key).toString(); }
    static QVariantMap labels()
    {
        return {{QStringLiteral("back"), QStringLiteral("Back")}, {QStringLiteral("retry"), QStringLiteral("Retry")}};
    }

    Q_INVOKABLE void retry();
    Q_INVOKABLE void openItem(const QString &kind, const QString &id);
    Q_INVOKABLE void back();

signals:
    void changed();

private:
    void rebuild();

    ProviderContainer &m_container;
    QString m_tagId;
    TagPageSeams m_seams;
    std::optional<Tag> m_listed;
    std::optional<QString> m_contentsName;
    QString m_state = QStringLiteral("loading");
    QString m_errorMessage;
    QVariantList m_sections;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
