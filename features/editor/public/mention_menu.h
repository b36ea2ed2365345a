#pragma once

// The editor's "@" and "[[" menu: typing "@" at the start of a word offers items of every kind to
// mention, "[[" offers notes to link and "Create note" for a title no note has yet. The local
// candidates show at once, the service's answer follows after a short pause; the arrows, Enter,
// Tab and Escape drive the menu while the editor keeps the keys, and a choice replaces the trigger
// and the typed query by one mention embed.

#include "core/model/organisation.h"
#include "platform/async/cancel_token.h"
#include "platform/async/scheduler.h"
#include "platform/editor/view/block_editor_view.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

// Where "[[" starts before the caret `caret` of the block: the query after it holds no bracket or
// line break and is at most 120 characters, the span is plain text; never in a code block.
std::optional<qsizetype> findWikiLinkTriggerStart(const editor::Node &block, qsizetype caret);
// Where "@" starts before the caret: at the text's start or after a space or line break, with no
// space or line break between it and the caret.
std::optional<qsizetype> findAtTriggerStart(const QString &text, qsizetype caret);
// The row of the new results that holds the item highlighted in the old ones, else 0.
int keepHighlightedResult(const std::vector<SearchResult> &old, int index,
                          const std::vector<SearchResult> &fresh);

struct MentionMenuSources {
    // The items known here, as candidates (every kind).
    std::function<std::vector<SearchResult>()> candidates;
    // The service's search of a query among the kinds; throws on failure.
    std::function<QCoro::Task<std::vector<SearchResult>>(QString query, CancelToken cancel,
                                                         QStringList kinds)>
        search;
    // Creates a note with the title and answers its id and display title (none when it failed and
    // the failure was shown). Without it no "Create note" row is offered.
    std::function<QCoro::Task<std::optional<std::pair<QString, QString>>>(QString title)> createNote;
    // Kinds not offered now (habits while habit tracking is off), in the service's answer too.
    std::function<QStringList()> excludedKinds;
};

class EditorMentionMenu : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(bool wikiLink READ wikiLink NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int highlighted READ highlighted NOTIFY changed)
    // [{id, name, entityType, subtitle, matchedAlias}], names and aliases as plain text.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The "Create note" row's label, empty when there is none.
    Q_PROPERTY(QString createLabel READ createLabel NOTIFY changed)
    Q_PROPERTY(QString triggerKey READ triggerKey NOTIFY changed)

public:
    static constexpr int kDebounceMs = 150;

    EditorMentionMenu(BlockEditorView &view, Scheduler &scheduler, MentionMenuSources sources,
                      QObject *parent = nullptr);
    ~EditorMentionMenu() override;

    // First in the editor's command list: the keys of the open menu.
    EditorKeyCommand command();

    bool isOpen() const { return m_open; }
    bool wikiLink() const { return m_wikiLink; }
    QString query() const { return m_query; }
    bool loading() const { return m_loading; }
    int highlighted() const { return m_highlighted; }
    const std::vector<SearchResult> &results() const { return m_results; }
    QVariantList rows() const;
    // The title "Create note" offers: "[[" only, the search answered, the trimmed query not empty
    // and no note of that name in any letter case.
    std::optional<QString> createNoteTitle() const;
    QString createLabel() const;
    QString triggerKey() const;

    // Looks at the caret again: opens, updates or closes the menu.
    void detect();
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void createNote();
    Q_INVOKABLE void close();

signals:
    void changed();

private:
    bool handleKey(const EditorKeyEvent &event);
    void search();
    void showAnswer(std::vector<SearchResult> results);
    void searchEnded();
    void insert(const SearchResult &result);
    void replaceTypedByNote(const editor::NodePath &path, qsizetype start, const QString &typed,
                            const QString &id, const QString &name);
    friend QCoro::Task<> runMenuSearch(QPointer<EditorMentionMenu>, CancelToken, QString, QStringList);
    friend QCoro::Task<> runCreateNote(QPointer<EditorMentionMenu>, editor::NodePath, qsizetype, QString,
                                       QString);

    QPointer<BlockEditorView> m_view;
    Scheduler &m_scheduler;
    MentionMenuSources m_sources;
    bool m_open = false;
    bool m_wikiLink = false;
    std::optional<editor::NodePath> m_path;
    qsizetype m_start = -1;
    QString m_query;
    bool m_navigated = false;
    std::vector<SearchResult> m_results;
    // The local results of the query: the service's answer is shown with them.
    std::vector<SearchResult> m_localResults;
    QStringList m_excludedKinds;
    bool m_loading = false;
    int m_highlighted = 0;
    std::unique_ptr<CancelSource> m_cancel;
};

} // namespace quellory
