#pragma once

// The quick-add composer's working state: what the user typed and picked, the title parsed and merged
// on every change, the derived texts the screen shows, and the operations its controls call. The QML
// composer draws it; every rule lives here.

#include "core/model/habits_goals_calendar.h"
#include "ui/actions/composer_tags.h"
#include "features/tasks/domain/parsed_title_attributes.h"
#include "features/tasks/quick_add/composer_attachments.h"
#include "features/tasks/quick_add/quick_add_create.h"
#include "features/tasks/quick_add/quick_add_drafts.h"
#include "core/items/tokens/mention_title_controller.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariantList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace quellory {

class MentionTextHighlighter;
class ProviderContainer;
struct AppPalette;

// Where the composer was opened for: its destination and default date.
struct QuickAddOpening {
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    std::optional<QString> sectionId;
    std::optional<DateTime> date;
};

struct QuickAddComposerServices {
    ProviderContainer *container = nullptr;
    // The toast's "View".
    std::function<void(const QString &route)> pushRoute;
    // Whether the composer's surface is the topmost one (a submit under a picker is ignored); unset:
    // always.
    std::function<bool()> isTopmost;
    // The window's palette, for the priority menu's colours; unset: the light one.
    std::function<const AppPalette *()> palette;
};

class QuickAddComposerState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isTask READ isTask NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString description READ description NOTIFY descriptionChanged)
    Q_PROPERTY(QString titleHint READ titleHint NOTIFY changed)
    Q_PROPERTY(QString descriptionHint READ descriptionHint NOTIFY changed)
    // [{id, kind, name, trigger, start, end}] for the field's mention painter.
    Q_PROPERTY(QVariantList titleTokenList READ titleTokenList NOTIFY titleChanged)
    // The same for the description's mentions.
    Q_PROPERTY(QVariantList descriptionTokenList READ descriptionTokenList NOTIFY descriptionChanged)
    // [{start, end, kind, color}]: the parsed phrases still applied, in the highlight colour.
    Q_PROPERTY(QVariantList highlights READ highlights NOTIFY changed)
    // The theme's colour for parsed phrases; the view binds it.
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY changed)
    Q_PROPERTY(QStringList parseNotes READ parseNotes NOTIFY changed)
    // [{attribute, text, extra, placeholder, spoken, icon (glyph text), tone}] of the attribute row and
    // the action row.
    Q_PROPERTY(QVariantList attributeChips READ attributeChips NOTIFY changed)
    Q_PROPERTY(QVariantList actionChips READ actionChips NOTIFY changed)
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY changed)
    Q_PROPERTY(bool submitEnabled READ submitEnabled NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString draftKey READ draftKey CONSTANT)
    // Whether Escape would take back a parsed phrase (else it closes the composer).
    Q_PROPERTY(bool canTakeBackParse READ canTakeBackParse NOTIFY changed)
    // [{id, name, status ("uploading", "uploaded", "failed"), progress (-1: unknown), error, retryable}]
    Q_PROPERTY(QVariantList uploads READ uploads NOTIFY changed)

public:
    QuickAddComposerState(QuickAddComposerServices services, QuickAddOpening opening, QObject *parent = nullptr);
    // Leaves a draft of what was typed for the next opening from the same place (unless created).
    ~QuickAddComposerState() override;

    bool isTask() const { return m_title.mode == QuickAddRow::task; }
    QuickAddRow itemType() const { return m_title.mode; }
    QString title() const { return m_titleField.text(); }
    QString description() const { return m_description; }
    QString titleHint() const;
    QString descriptionHint() const;
    QVariantList titleTokenList() const;
    QVariantList descriptionTokenList() const;
    QVariantList highlights() const;
    QColor highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor &color);
    QStringList parseNotes() const;
    QVariantList attributeChips() const;
    QVariantList actionChips() const;
    QString submitLabel() const;
    bool submitEnabled() const;
    bool busy() const { return m_busy; }
    QString draftKey() const { return m_draftKey; }
    bool canTakeBackParse() const;
    QVariantList uploads() const;
    Q_INVOKABLE void removeUpload(const QString &entryId);
    Q_INVOKABLE void retryUpload(const QString &entryId);

    // The values behind the chips and the create.
    const ParsedTitleAttributes &attributes() const { return m_title.attributes; }
    const std::optional<TitleParseResult> &lastParse() const { return m_title.parse; }
    const QList<NaturalLanguageTokenType> &dismissedKinds() const { return m_title.dismissed; }
    const std::vector<TitleTokenSpan> &titleTokens() const { return m_titleField.tokens(); }
    std::optional<QString> areaId() const { return m_areaId; }
    std::optional<QString> projectId() const { return m_projectId; }
    std::optional<QString> sectionId() const { return m_sectionId; }
    QStringList tagIds() const { return m_tagIds; }
    std::optional<QString> goalId() const { return m_goalId; }
    std::optional<qint64> durationMinutes() const { return m_duration; }
    QList<qint64> reminderOffsets() const { return m_reminders; }
    // The schedule date, when there is one, then the extra dates: one task each.
    QList<DateTime> composerDates() const;
    bool composerHasContent() const;
    bool created() const { return m_created; }

    // The title field's value changed (text or selection): the tokens move with the edit and the
    // title is parsed again.
    Q_INVOKABLE void setTitleValue(const QString &text, int selectionStart, int selectionEnd);
    Q_INVOKABLE void setDescription(const QString &text);
    // The title field's painter: repainted with the tokens and the parsed phrases after every change.
    Q_INVOKABLE void setTitlePainter(QObject *painter);
    // "task" or "note".
    Q_INVOKABLE void setItemType(const QString &type);
    // A tap in the title at `position`: a highlighted phrase there is taken back. True when one was.
    Q_INVOKABLE bool tapTitleAt(int position);
    // Escape: takes back the next parsed kind; false when there is none left (the surface closes).
    Q_INVOKABLE bool escape();
    Q_INVOKABLE void submit();
    Q_INVOKABLE void cancel();
    // The icon font's glyph of that name, as text.
    Q_INVOKABLE QString glyph(const QString &name) const;
    // A chip was tapped; `anchor` is the chip in window coordinates.
    Q_INVOKABLE void openAttribute(const QString &attribute, const QRectF &anchor);

    // Hooks of the title field's inline pickers. The tokens replace the title's token list.
    void setTitleTokens(std::vector<TitleTokenSpan> tokens);
    Q_INVOKABLE void setTitleTokenList(const QVariantList &tokens);
    // A search result chosen for the "@" at [start, end) of the title: that text becomes the item's
    // mention token. Answers the caret after it, for the field to show with the new `title`.
    Q_INVOKABLE int chooseMention(int start, int end, const QString &id, const QString &kind,
                                          const QString &label);
    // The same for an "@" of the description.
    Q_INVOKABLE int chooseDescriptionMention(int start, int end, const QString &id, const QString &kind,
                                             const QString &label);
    // Backspace at `caret` right after (or inside) a mention or tag of the title or the description:
    // the whole token goes. Answers the caret where it stood, -1 when no token ends there (the key
    // then deletes one character as ever).
    Q_INVOKABLE int removeTitleTokenBefore(int caret);
    Q_INVOKABLE int removeDescriptionTokenBefore(int caret);
    // The "!" menu of the title: a pick of the user's own (a later parse no longer changes it).
    Q_INVOKABLE void choosePriority(const QString &priority);
    // A tag chosen or created in the title: an existing tag's id, or empty and a name. A name no tag
    // has yet waits with the composer (and its draft) until the item is added.
    Q_INVOKABLE void chooseTag(const QString &tagId, const QString &name);
    QStringList newTagNames() const { return m_newTagNames; }
    // At the add: the new tags chosen, then the "#name" words left in the title (typed_tags.h), cut
    // out of it: the tags they name, an existing one by its name in any case, else the name to
    // create. The field shows the new title.
    std::vector<TagPick> takeUnsavedTags();
    // Another project clears the section.
    Q_INVOKABLE void chooseLocation(const QString &areaId, const QString &projectId);
    Q_INVOKABLE void chooseSection(const QString &sectionId);

    // What the pickers write back.
    void applySchedule(std::optional<DateTime> date, bool hasTime, std::optional<qint64> duration,
                       std::optional<SetRecurrenceRequest> rule, QList<qint64> reminders);
    void clearSchedule();
    void setDeadline(std::optional<DateTime> day);
    void setPriority(TaskPriority priority);
    void setGoalId(std::optional<QString> goalId);
    void setTagIds(QStringList tagIds);
    void dismissKind(NaturalLanguageTokenType kind);

    ProviderContainer *container() const { return m_container; }
    const QuickAddComposerServices &services() const { return m_services; }
    const AppPalette *palette() const;
    // The end of a submit: closes after a create, shows a failure with "Retry".
    void finishSubmit(bool created, std::exception_ptr failure);

    QuickAddTaskInput taskInput() const;
    QuickAddNoteInput noteInput() const;
    QuickAddDraft draft() const;

signals:
    void changed();
    void titleChanged();
    // The title was rewritten other than by the field (typed tags taken out): the field shows `title`.
    void titleRewritten();
    void descriptionChanged();
    // A note's Enter: the description takes the focus.
    void focusDescriptionRequested();
    // The composer is done (created or cancelled): its surface closes.
    void finished();

private:
    void restore(const QuickAddDraft &draft, const std::optional<DateTime> &defaultDate);
    // The tag of that name in any letter case, else the name to create.
    TagPick tagNamed(const QString &name) const;
    void reparseTitle();
    bool canStartSubmit() const;
    bool hasPendingUploads() const;
    std::optional<QStringList> uploadedAttachmentIds() const;
    QVariantList chipsOf(bool actionRow) const;
    QVariantMap chipOf(QuickAddAttribute attribute) const;
    bool attributeAvailable(QuickAddAttribute attribute) const;
    void writeDraftLater();
    void publish();
    void repaintTitle();

    QuickAddComposerServices m_services;
    ProviderContainer *m_container = nullptr;
    LiveContainer m_live;
    std::optional<ProviderSubscription<ComposerAttachments>> m_uploadsWatch;
    std::optional<ProviderSubscription<AsyncValue<std::optional<AttachmentLimits>>>> m_limitsWatch;
    std::optional<ProviderSubscription<std::set<QuickAddAttribute>>> m_hiddenWatch;
    std::optional<ProviderSubscription<std::vector<Goal>>> m_goalsWatch;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QString m_draftKey;
    MentionTitleController m_titleField;
    QString m_description;
    std::vector<TitleTokenSpan> m_descriptionTokens;
    ComposerTitleState m_title;
    std::optional<QString> m_areaId;
    std::optional<QString> m_projectId;
    std::optional<QString> m_sectionId;
    std::optional<qint64> m_duration;
    QList<qint64> m_reminders;
    std::optional<QString> m_goalId;
    QStringList m_tagIds;
    QStringList m_newTagNames;
    QColor m_highlightColor;
    QPointer<MentionTextHighlighter> m_painter;
    bool m_busy = false;
    bool m_created = false;
};

} // namespace quellory
