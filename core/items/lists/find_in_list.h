#pragma once

// Find in list: the find bar's status text and the page's find state (open, query, current match,
// match count) as its pages step through it, with the rule of what matches a query.

#include "core/model/tasks_notes.h"
#include "core/types/enums.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/providers/providers.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quellory {

// "" for a query of only white space, "No results" without matches, else "2 of 5".
QString findStatusText(const QString &query, qint64 matchCount, qint64 currentIndex);

// Opening keeps the query, the index and the count.
InScreenFindState openedFind(InScreenFindState state);
// A new query starts at the first match.
InScreenFindState withFindQuery(InScreenFindState state, const QString &query);
// Both wrap around; neither moves without matches.
InScreenFindState nextMatch(InScreenFindState state);
InScreenFindState previousMatch(InScreenFindState state);
// The page's recount: the index held to 0 .. count - 1 (0 without matches).
InScreenFindState withMatchCount(InScreenFindState state, qint64 count);
InScreenFindState closedFind();

// The query trimmed and lower-cased; an empty one matches nothing. A task matches on its title with
// its mentions as visible text, else on its description alone; a note on its title or content.
std::optional<TaskMatchKind> taskFindMatch(const Task &task, const QString &query);
bool noteMatchesQuery(const Note &note, const QString &query);

// The same rules for a page that matches on every keystroke: the lower-cased visible texts of each
// task and note are worked out once and kept while their stored texts stay the same.
class FindTextCache {
public:
    std::optional<TaskMatchKind> taskMatch(const Task &task, const QString &query);
    bool noteMatches(const Note &note, const QString &query);
    // Whether each task of a list the page hands over on every keystroke matches, in order. The
    // page keeps one `slot` per list; while the list holds the same unchanging task objects in the
    // same order, a keystroke walks two arrays. A task object the list held before keeps its texts
    // wherever it moved; only new objects have theirs worked out. A query that extends the one
    // before over the same list is only tried on the tasks that one matched.
    std::vector<bool> taskListMatches(std::size_t slot, const std::vector<std::shared_ptr<const Task>> &tasks,
                                      const QString &query);
    // Works out the texts (title and description) of up to `budget` tasks of the list whose texts
    // are not known yet, following the list first when it changed; true once every task's are. A
    // page calls it in idle slices after its lists load or change, so that a keystroke only reads
    // prepared texts. A keystroke before the slices are done works out what it needs itself.
    bool prepareTaskList(std::size_t slot, const std::vector<std::shared_ptr<const Task>> &tasks,
                         std::size_t budget);

private:
    struct Texts {
        bool filled = false;
        QString title;
        std::optional<QString> body;
        QString plainTitle;
        std::optional<QString> plainBody; // worked out when a query first needs it
    };
    const QString &needleFor(const QString &query);
    static Texts &textsOf(QHash<QString, Texts> &cache, const QString &id, const QString &title,
                          const std::optional<QString> &body);
    static const QString &plainBodyOf(Texts &texts, QString (*visibleBody)(const QString &));

    // The lower-cased visible texts of one list, one after another: an ASCII text takes a byte a
    // letter in one buffer, so a keystroke reads a few compact megabytes rather than each task's
    // own strings, and working them out allocates nothing per text.
    class PackedTexts {
    public:
        struct Ref {
            qsizetype at = 0;
            qsizetype length = 0;
            qsizetype wide = -1; // the index of its lower-cased copy when it is not ASCII
        };
        void reserve(std::size_t bytes) { m_bytes.reserve(bytes); }
        Ref add(const QString &visible);
        // A title's visible text, its tokens' markup as "@" label.
        Ref addTitle(const QString &markup);
        Ref copy(const PackedTexts &from, const Ref &ref);
        // `asciiNeedle` is the needle as bytes, or nothing when it holds a letter outside ASCII.
        bool contains(const Ref &ref, const QString &needle,
                      const std::optional<std::string> &asciiNeedle) const;

    private:
        // False for a piece that is not ASCII, which leaves the buffer as it was; `bracket` tells
        // whether it holds a "[".
        bool appendLowered(QStringView piece, bool *bracket = nullptr);
        Ref wide(qsizetype at, const QString &visible);

        std::string m_bytes;
        std::vector<QString> m_wide;
        std::vector<MentionMarkupSpan> m_spans; // kept, so a title's tokens allocate nothing
    };
    // Each worked out when a query first needs it or an idle slice gets to it.
    struct ListTexts {
        std::optional<PackedTexts::Ref> title;
        std::optional<PackedTexts::Ref> body;
        // Kept beside the texts, so a keystroke reads no task object once they are worked out.
        bool hasBody = false;
    };
    struct ListSlot {
        std::vector<std::shared_ptr<const Task>> tasks; // kept alive, so an address means one task
        std::vector<ListTexts> texts;
        PackedTexts packed;
        // The needle of the list's last search and the tasks it matched, by position.
        QString lastNeedle;
        std::vector<std::uint32_t> lastHits;
        std::vector<std::uint32_t> spareHits;
        // The tasks before this position have all their texts worked out.
        std::size_t prepared = 0;
    };
    ListSlot &listFor(std::size_t slot, const std::vector<std::shared_ptr<const Task>> &tasks,
                      bool *sameList = nullptr);
    static void followList(ListSlot &list, const std::vector<std::shared_ptr<const Task>> &tasks);
    static void fetchTitlesAhead(const ListSlot &list, std::size_t i);
    static const PackedTexts::Ref &titleOf(ListSlot &list, std::size_t i);
    static const PackedTexts::Ref &bodyOf(ListSlot &list, std::size_t i);

    std::optional<QString> m_needleQuery;
    QString m_needle;
    std::optional<std::string> m_asciiNeedle;
    QHash<QString, Texts> m_tasks;
    std::vector<ListSlot> m_lists;
    QHash<QString, Texts> m_notes;
};

// The find bar state of one page, keyed by the page's scope key ("area_a1", "project_p1"); released
// once no page watches it, so a page opened again starts with the bar closed.
class InScreenFind final : public Notifier<InScreenFindState> {
public:
    InScreenFindState build(Ref &ref) override;
    // Opens the bar; an open bar keeps its query and position.
    void open();
    void setQuery(const QString &query);
    void next();
    void previous();
    // The page's recount after a build; nothing changes when neither count nor position would.
    void setCount(qint64 count);
    void reset();
};
extern const NotifierProviderFamily<InScreenFind, QString> inScreenFindProvider;

} // namespace quellory
