#pragma once

// The find bar of an editor (a note, a task's description): the query searched in the blocks as
// the bar's pattern and letter-case switches say, the matches marked in the editor, stepping
// through them, and replacing the current match or all of them.

#include "features/editor/document/document_find.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace quellory {

class BlockEditorView;

class EditorFinder : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(bool patternMode READ patternMode WRITE setPatternMode NOTIFY changed)
    Q_PROPERTY(bool caseSensitive READ caseSensitive WRITE setCaseSensitive NOTIFY changed)
    // The query is no valid pattern.
    Q_PROPERTY(bool invalid READ invalid NOTIFY changed)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    // "2 of 5", "No results", or nothing while the query is empty or no valid pattern.
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    // The replace row is shown; it is offered only where the note can be edited.
    Q_PROPERTY(bool replaceShown READ replaceShown WRITE setReplaceShown NOTIFY changed)
    Q_PROPERTY(bool canReplace READ canReplace NOTIFY changed)
    Q_PROPERTY(QString replacement READ replacement WRITE setReplacement NOTIFY changed)

public:
    explicit EditorFinder(BlockEditorView *view, QObject *parent = nullptr);
    ~EditorFinder() override;

    bool isOpen() const { return m_open; }
    QString query() const { return m_query; }
    bool patternMode() const { return m_state.patternMode; }
    void setPatternMode(bool on);
    bool caseSensitive() const { return m_state.caseSensitive; }
    void setCaseSensitive(bool on);
    bool invalid() const { return m_status == u"Regex"; }
    int matchCount() const { return int(m_state.matches.size()); }
    int currentIndex() const { return m_index; }
    QString statusText() const;
    bool replaceShown() const { return m_replaceShown && canReplace(); }
    void setReplaceShown(bool shown);
    bool canReplace() const;
    QString replacement() const { return m_replacement; }
    void setReplacement(const QString &text);

    // Both ask the bar for the keys (focusWanted), also when it is open already.
    Q_INVOKABLE void openBar();
    // The bar with its replace row (Ctrl+H); only the bar where the editor cannot be changed.
    Q_INVOKABLE void openReplace();
    Q_INVOKABLE void close();
    Q_INVOKABLE void setQuery(const QString &query);
    // Both wrap around and bring the match's block into view.
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    // Both do nothing with an empty replacement, an empty query or no matches. The current match's
    // text becomes the replacement (in pattern mode "\1" and the like are its groups), and the
    // place stays, now at the match that followed; Replace all changes every match, each one an
    // undo step, and clears the marks.
    Q_INVOKABLE void replaceCurrent();
    Q_INVOKABLE void replaceAll();

signals:
    void changed();
    // The bar was opened by a key or a menu: its query field takes the keys, its text selected.
    void focusWanted();

private:
    void search();
    void step(int by);
    void markMatches();
    bool replacing() const;
    // Replaces one match's range with its replacement, one transaction.
    void replaceMatch(const DocumentFindMatch &match);

    QPointer<BlockEditorView> m_view;
    DocumentFindState m_state;
    QString m_query;
    QString m_status = QStringLiteral("Empty");
    int m_index = 0;
    bool m_open = false;
    bool m_replaceShown = false;
    QString m_replacement;
    // A replacement is being applied: its edit does not search again from inside.
    bool m_replacing = false;
};

} // namespace quellory
