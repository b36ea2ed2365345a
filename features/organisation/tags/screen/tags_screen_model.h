#pragma once

// The page of "/tags": every tag, searched by name, sorted four ways, the unused ones apart, dragged
// into a custom order, created, and each one's actions (rename and recolour, merge, delete).

#include "features/organisation/public/tags_page_rules.h"
#include "platform/providers/providers.h"
#include "ui/surfaces/surfaces.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class KeyedListModel;

// What the tags page asks of the window.
struct TagsScreenSeams {
    // The router's go.
    std::function<void(const QString &route)> go;
    // The tag editor for a new tag (none) or an existing one; answers the created tag.
    std::function<QCoro::Task<std::optional<Tag>>(std::optional<Tag> tag)> openEditor;
    // The merge dialog for the tag; answers whether a merge happened.
    std::function<QCoro::Task<bool>(Tag source)> openMerge;
    // A choice menu at an anchor (window coordinates), or placed by the surface itself without one.
    std::function<QCoro::Task<std::optional<QString>>(std::optional<QRectF> anchor, QList<ChoiceMenuItem> entries,
                                                      std::optional<QString> selected)>
        showMenu;
};

// The rows of the page's lists: "key" (the tag's id), "name", "color" (the tag's, or the neutral grey),
// and "usageCount" (the row's count badge shows it when it is not 0).
std::unique_ptr<KeyedListModel> makeTagRowsModel(QObject *parent);

class TagsScreenModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool searchOpen READ searchOpen NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QString searchToggleLabel READ searchToggleLabel NOTIFY changed)
    Q_PROPERTY(QString sortWord READ sortWord NOTIFY changed)
    // "empty", "noMatch" or "lists".
    Q_PROPERTY(QString bodyKind READ bodyKind NOTIFY changed)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY changed)
    Q_PROPERTY(bool reorderable READ reorderable NOTIFY changed)
    Q_PROPERTY(QObject *usedRows READ usedRows CONSTANT)
    Q_PROPERTY(QObject *unusedRows READ unusedRows CONSTANT)
    Q_PROPERTY(int unusedCount READ unusedCount NOTIFY changed)
    // label() answers the fixed texts "newTag", "searchHint", "sortTags", "emptyTitle", "emptyText", "unused",
    // "tagActions", "reorderTag".

public:
    TagsScreenModel(ProviderContainer &container, TagsScreenSeams seams, QObject *parent = nullptr);
    ~TagsScreenModel() override;

    static QString title() { return QStringLiteral("Tags"); }
    QString subtitle() const;
    bool searchOpen() const { return m_searchOpen; }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString searchToggleLabel() const;
    QString sortWord() const;
    QString bodyKind() const;
    QString noMatchText() const { return m_body.noMatchText; }
    bool reorderable() const { return m_body.reorderable; }
    QObject *usedRows() const;
    QObject *unusedRows() const;
    int unusedCount() const { return int(m_body.unused.size()); }
    // A fixed text of the view by its key.
    Q_INVOKABLE QString label(const QString &key) const { return labels().value(key).toString(); }
    static QVariantMap labels();

    // "New tag": the editor; a created tag that the search would hide closes the search first.
    Q_INVOKABLE void newTag();
    Q_INVOKABLE void toggleSearch();
    Q_INVOKABLE void closeSearch();
    // The sort menu under the button's rectangle.
    Q_INVOKABLE void openSortMenu(double x, double y, double width, double height);
    Q_INVOKABLE void chooseSort(const QString &word);
    Q_INVOKABLE void openTag(const QString &tagId);
    // The actions menu at a point, or placed by the surface when `atPoint` is false.
    Q_INVOKABLE void openActions(const QString &tagId, double x, double y, bool atPoint);
    // The Delete key: at once, with Undo.
    Q_INVOKABLE void deleteTag(const QString &tagId);
    // A drag in the custom order from position `from` to position `to` of the list.
    Q_INVOKABLE void moveTag(int from, int to);

    // For tests and the window: the shown rows' ids.
    QStringList usedIds() const;
    QStringList unusedIds() const;

signals:
    void changed();

private:
    void rebuild();
    std::optional<Tag> listedTag(const QString &tagId) const;
    static QCoro::Task<> runNewTag(QPointer<TagsScreenModel> self, TagsScreenSeams seams);
    static QCoro::Task<> runActions(QPointer<TagsScreenModel> self, ProviderContainer *container,
                                    TagsScreenSeams seams, Tag tag, std::optional<QRectF> anchor);
    static QCoro::Task<> runSortMenu(QPointer<TagsScreenModel> self, TagsScreenSeams seams, QRectF anchor,
                                     QString current);

    ProviderContainer &m_container;
    TagsScreenSeams m_seams;
    bool m_searchOpen = false;
    QString m_query;
    TagList m_all;
    TagSortOrder m_order = TagSortOrder::usage;
    TagsPageBody m_body;
    std::unique_ptr<KeyedListModel> m_used;
    std::unique_ptr<KeyedListModel> m_unused;
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
