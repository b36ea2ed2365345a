#pragma once

// The notes screen ("/notes"): the notes of the current filter with their title, preview, date and
// pin, the journal's entries, the filter bar (all, Inbox, an area or project, custom criteria, a
// search text), "Save as filter", and the selection of the shown notes with the note actions.

#include "features/notes/list/notes_filter.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quellory {

class MultiSelectScaffold;

// One note row of a notes list: "id", "title" (or "Untitled"), "titleMarkup" (styled text: mentions
// as links, the matches of `query` marked), "preview", "dateText", "pinned".
QVariantMap noteRowData(const Note &note, const QString &dateText, const QString &query = QString());
// The route of the `index`th mention of a title (a link of its "titleMarkup"); empty when none.
QString mentionRouteInTitle(const QString &title, int index);

// What the notes screen asks of the window.
struct NotesScreenSeams {
    // Opens a route on top of the screen ("/notes/<id>").
    std::function<void(const QString &route)> push;
    // A menu of (value, label) entries at an anchor (window coordinates); the chosen value or none.
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<std::pair<QString, QString>> entries)>
        showMenu;
    // The saved-filter editor for notes.
    OpenNotesFilterEditor openFilterEditor;
};

class NotesScreenModel : public QObject {
    Q_OBJECT
    // "notes" or "journal".
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY changed)
    // Each row: "id", "title" (or "Untitled"), "titleMarkup" (styled text: mentions as links, the
    // search text marked), "preview", "dateText", "pinned".
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // Each row: "id", "title", "titleMarkup", "preview", "dateText" (the journal day).
    Q_PROPERTY(QVariantList journalRows READ journalRows NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    // "all", "inbox", "area", "project" or "custom".
    Q_PROPERTY(QString filterType READ filterType NOTIFY changed)
    // The place chip's label: the area's or project's name, else "Area or project".
    Q_PROPERTY(QString placeLabel READ placeLabel NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    // Selection mode over the shown notes and its bar.
    Q_PROPERTY(quellory::MultiSelectScaffold *selection READ selection CONSTANT)
    Q_MOC_INCLUDE("features/tasks/bulk/multi_select.h")

public:
    NotesScreenModel(ProviderContainer &container, NotesScreenSeams seams, QObject *parent = nullptr);
    ~NotesScreenModel() override;

    QString tab() const { return m_tab; }
    void setTab(const QString &tab);
    QVariantList rows() const { return m_rows; }
    QVariantList journalRows() const { return m_journalRows; }
    QString searchText() const { return m_filter.searchText; }
    void setSearchText(const QString &text);
    QString filterType() const { return notesFilterTypeName(m_filter.type); }
    QString placeLabel() const;
    QString emptyText() const;
    MultiSelectScaffold *selection() const { return m_selection; }

    Q_INVOKABLE void chooseAll();
    Q_INVOKABLE void chooseInbox();
    // The menu of areas and projects under the chip's rectangle.
    Q_INVOKABLE void openPlaceMenu(double x, double y, double width, double height);
    // The saved-filter editor; its criteria become the custom filter.
    Q_INVOKABLE void chooseCustom();
    Q_INVOKABLE void saveAsFilter();
    Q_INVOKABLE void openNote(const QString &noteId);
    // The `index`th mention of the note's title (a link of its "titleMarkup"): that item's page.
    Q_INVOKABLE void openTitleMention(const QString &noteId, int index);
    // The note row's menu (pin, move, tags, delete...) at a rectangle in window coordinates, where the
    // window offers one.
    Q_INVOKABLE bool hasNoteMenu() const;
    Q_INVOKABLE void openNoteMenu(const QString &noteId, const QRectF &anchor);

signals:
    void changed();

private:
    void rebuild();
    void publishSelectable();
    void choose(NotesFilter filter);
    static QCoro::Task<> runPlaceMenu(QPointer<NotesScreenModel> self, QRectF anchor);
    static QCoro::Task<> runCustom(QPointer<NotesScreenModel> self);

    ProviderContainer &m_container;
    NotesScreenSeams m_seams;
    QString m_tab = QStringLiteral("notes");
    NotesFilter m_filter;
    QVariantList m_rows;
    QVariantList m_journalRows;
    MultiSelectScaffold *m_selection = nullptr; // a child
    std::vector<std::shared_ptr<void>> m_watches;
};

} // namespace quellory
