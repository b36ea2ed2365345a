#pragma once

// The sidebar's "Filters" and "Tags" sections as QML draws them: the rows with their selection, the
// filter drop, "Create filter", the most used tags and the link to all of them.

#include "app/shell/qml/sidebar_model.h"
#include "core/model/organisation.h"
#include "features/sidebar/sidebar_collection_sections.h"

#include <QObject>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <functional>
#include <vector>

namespace quellory {

// What the sections ask of the window. A missing seam leaves its control out (or doing nothing where
// the control is always drawn, such as a row's tap).
struct SidebarCollectionSeams {
    std::function<void(const QString &route)> go;
    // The unsaved-filter editor.
    std::function<void()> createFilter;
    // The new order of every saved filter; the window shows it at once and a failure as a toast.
    std::function<void(const QStringList &filterIds)> reorderFilters;
    // The tag row's menu at `anchor` (window coordinates).
    std::function<void(const QString &tagId, const QRectF &anchor)> openTagMenu;
    std::function<void()> hapticFeedback;
};

class SidebarCollectionSections : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by the sidebar model")
    // Filters as maps: id, name, color (empty: the muted ink), route. The rows do not say which one is
    // selected, so a move between pages keeps them and their delegates.
    Q_PROPERTY(QVariantList filterRows READ filterRows NOTIFY changed)
    // The filter and the tag whose page (or a page below it) is shown; empty for none.
    Q_PROPERTY(QString selectedFilterId READ selectedFilterId NOTIFY locationChanged)
    Q_PROPERTY(QString selectedTagId READ selectedTagId NOTIFY locationChanged)
    Q_PROPERTY(bool offersCreateFilter READ offersCreateFilter NOTIFY changed)
    // Tags as maps: id, name, color (the tag's or the neutral grey), usage (its text), route.
    Q_PROPERTY(QVariantList tagRows READ tagRows NOTIFY changed)
    // "All N tags" or "All tags"; empty: no link.
    Q_PROPERTY(QString allTagsLink READ allTagsLink NOTIFY changed)
    // True while there is no tag at all.
    Q_PROPERTY(bool noTags READ noTags NOTIFY changed)
    Q_PROPERTY(bool offersTagMenu READ offersTagMenu NOTIFY changed)

public:
    explicit SidebarCollectionSections(QObject *parent = nullptr);

    void setLocation(const QString &location);
    // In the list's order.
    void setFilters(std::vector<SidebarSavedFilter> filters);
    void setTags(std::vector<Tag> tags);
    void setSeams(SidebarCollectionSeams seams);

    QVariantList filterRows() const;
    bool offersCreateFilter() const { return bool(m_seams.createFilter); }
    QVariantList tagRows() const;
    QString selectedFilterId() const;
    QString selectedTagId() const;
    QString allTagsLink() const { return m_tags.allTagsLink; }
    bool noTags() const { return m_tags.empty; }
    bool offersTagMenu() const { return bool(m_seams.openTagMenu); }

    Q_INVOKABLE void openFilter(const QString &filterId);
    Q_INVOKABLE void createFilter();
    // A dragged filter let go over gap `slot` (gap s above row s, gap n below the last).
    Q_INVOKABLE void dropFilter(const QString &filterId, int slot);
    Q_INVOKABLE void openTag(const QString &tagId);
    // The "Manage tags" button and the "All tags" link.
    Q_INVOKABLE void openAllTags();
    Q_INVOKABLE void openTagMenu(const QString &tagId, const QRectF &anchor);
    Q_INVOKABLE void hapticFeedback();

signals:
    void changed();
    void locationChanged();

private:
    void go(const QString &route);

    QString m_location;
    std::vector<SidebarSavedFilter> m_filters;
    SidebarTagsContent m_tags;
    SidebarCollectionSeams m_seams;
};

} // namespace quellory
