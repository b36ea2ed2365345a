/*
 * Follows the text and caret of a field, finds a trigger character at the start of the word before
 * the caret, and keeps one popup model open for it. Control enters through update(), which sets
 * the active trigger and then opens, closes or refilters the popup; keys reach the popup through a
 * relay of callbacks. Most choices cut the trigger out of the text and then report what was
 * chosen, while a mention leaves the text alone and reports the range it covers. A dismissed
 * trigger is remembered so that the next update does not open it again.
 */
#include "features/tasks/public/inline_trigger_controller.h"

#include "core/api/api_providers.h"
#include "features/tasks/public/mention_search.h"
#include "features/tasks/pickers/trigger_popup_model.h"
#include "core/items/tokens/title_tokens.h"

namespace quellory {

namespace {

// A trigger must start the text or follow one of these. The Unicode separators are included
// because Qt text documents can use them for line breaks.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator || c == QLatin1Char('\r');
}

std::optional<InlineTriggerKind> kindOf(QChar c)
{
    switch (c.unicode()) {
    case '@':
        return InlineTriggerKind::at;
    case '#':
        return InlineTriggerKind::hash;
    case '!':
        return InlineTriggerKind::priority;
    case '/':
        return InlineTriggerKind::location;
    case '>':
        return InlineTriggerKind::section;
    default:
        return std::nullopt;
    }
}

bool isEnabled(InlineTriggerKind kind, const EnabledTriggers &enabled)
{
    switch (kind) {
    case InlineTriggerKind::at:
        return enabled.mention;
    case InlineTriggerKind::hash:
        return enabled.tag;
    case InlineTriggerKind::priority:
        return enabled.priority;
    case InlineTriggerKind::location:
        return enabled.location;
    case InlineTriggerKind::section:
        return enabled.section;
    }
    return false;
}

// The query is left out on purpose: typing more of it keeps the same trigger. Two empty optionals
// do not count as the same.
bool sameTrigger(const std::optional<ActiveTrigger> &a, const std::optional<ActiveTrigger> &b)
{
    return a && b && a->kind == b->kind && a->start == b->start;
}

// Whether the trigger character still stands where it was typed (the user may move the caret away
// and back: a dismissed trigger stays closed until its character goes).
bool stillStands(const QString &text, const ActiveTrigger &trigger)
{
    // The bounds test comes first because the text may have become shorter since the trigger was
    // recorded.
    return trigger.start < text.size() && kindOf(text.at(trigger.start)) == trigger.kind &&
           (trigger.start == 0 || isBlank(text.at(trigger.start - 1)));
}

} // namespace

// Walks back from the caret to the nearest blank; the first character of that word decides. "Buy
// #ho" with the caret at 7 gives hash, start 4 and query "ho"; with the caret at 6 the query is
// "h". "a#b" gives nothing, as its word starts with "a".
std::optional<ActiveTrigger> triggerAtCaret(const QString &text, int caret, const EnabledTriggers &enabled)
{
    if (caret <= 0 || caret > text.size())
        return std::nullopt;
    int start = caret;
    while (start > 0 && !isBlank(text.at(start - 1)))
        --start;
    // The caret stands right after a blank, so there is no word to look at.
    if (start == caret)
        return std::nullopt;
    const std::optional<InlineTriggerKind> kind = kindOf(text.at(start));
    if (!kind || !isEnabled(*kind, enabled))
        return std::nullopt;
    return ActiveTrigger{*kind, start, text.mid(start + 1, caret - start - 1)};
}

TextEdit removeTrigger(const QString &text, const ActiveTrigger &trigger)
{
    // The query excludes the trigger character, hence the one more. In "Buy #ho now" three
    // characters go from position 4 on, both blanks stay, and the caret lands at 4.
    const int length = int(trigger.query.size()) + 1;
    return {QString(text).remove(trigger.start, length), trigger.start};
}

InlineTriggerController::InlineTriggerController(ProviderContainer &container, QObject *parent)
    : QObject(parent), m_container(container)
{
}

InlineTriggerController::~InlineTriggerController()
{
    closePopup();
}

EnabledTriggers InlineTriggerController::enabled() const
{
    // Filled by position, so the order here must follow the fields of EnabledTriggers. Sections
    // belong to a project, so that trigger stays off until one is set.
    return {m_tagEnabled, m_priorityEnabled, m_locationEnabled, m_sectionEnabled && !m_projectId.isEmpty(), true};
}

void InlineTriggerController::setProjectId(const QString &projectId)
{
    if (projectId == m_projectId)
        return;
    m_projectId = projectId;
    // One model class serves tags, locations and sections, so an open list of any of these kinds
    // is told. The active trigger itself is not looked at again until the next update().
    if (auto *sections = qobject_cast<TriggerPopupModel *>(m_popup.data()))
        sections->setProjectId(projectId.isEmpty() ? std::nullopt : std::optional<QString>(projectId));
    emit changed();
}

QString InlineTriggerController::activeKind() const
{
    if (!m_active)
        return {};
    switch (m_active->kind) {
    case InlineTriggerKind::at:
        return QStringLiteral("at");
    case InlineTriggerKind::hash:
        return QStringLiteral("hash");
    case InlineTriggerKind::priority:
        return QStringLiteral("priority");
    case InlineTriggerKind::location:
        return QStringLiteral("location");
    case InlineTriggerKind::section:
        return QStringLiteral("section");
    }
    return {};
}

double InlineTriggerController::popupWidth() const
{
    if (!m_active)
        return 0;
    switch (m_active->kind) {
    case InlineTriggerKind::hash:
        return 280;
    case InlineTriggerKind::priority:
        return 180;
    default:
        return 320;
    }
}

double InlineTriggerController::popupHeight() const
{
    if (!m_active)
        return 0;
    return m_active->kind == InlineTriggerKind::priority ? 240 : 280;
}

void InlineTriggerController::update(const QString &text, int caret)
{
    // Stored before the early return below: text behind the caret can change while the trigger
    // stays the same, and consume() cuts the trigger out of this copy.
    m_text = text;
    const std::optional<ActiveTrigger> found = triggerAtCaret(text, caret, enabled());
    // Once the character is gone the memory goes with it, so typing it again opens the popup.
    if (m_dismissed && !stillStands(text, *m_dismissed))
        m_dismissed.reset();
    const std::optional<ActiveTrigger> next = sameTrigger(found, m_dismissed) ? std::nullopt : found;
    if (next == m_active)
        return;
    // Also true when next is empty; the popup is then closed and openPopup() returns at once. The
    // branches that pass on a new query can therefore rely on m_active being set.
    const bool reopen = !sameTrigger(next, m_active);
    m_active = next;
    if (reopen) {
        closePopup();
        openPopup();
    } else if (auto *list = qobject_cast<TriggerPopupModel *>(m_popup.data())) {
        list->setQuery(m_active->query);
    } else if (auto *priority = qobject_cast<PriorityPickerModel *>(m_popup.data())) {
        priority->setQuery(m_active->query);
    } else if (auto *mentions = qobject_cast<MentionPopupModel *>(m_popup.data())) {
        mentions->setQuery(m_active->query);
    }
    emit changed();
}

void InlineTriggerController::openPopup()
{
    if (!m_active)
        return;
    const QString query = m_active->query;
    switch (m_active->kind) {
    case InlineTriggerKind::at: {
        auto *mentions = new MentionPopupModel(m_container.scheduler(), m_container.read(apiClientProvider), query, this);
        // Mentions do not go through consume(), because their text must stay in place for the
        // reported range to hold.
        connect(mentions, &MentionPopupModel::resultChosen, this, &InlineTriggerController::chooseMention);
        m_popup = mentions;
        break;
    }
    case InlineTriggerKind::priority: {
        auto *priority = new PriorityPickerModel(m_container, query, this);
        connect(priority, &PriorityPickerModel::priorityChosen, this, [this](int level) {
            // The trigger is removed first, so listeners hear of the shortened text before they
            // hear of the choice. The list signals below keep the same order.
            consume();
            emit priorityChosen(level);
        });
        m_popup = priority;
        break;
    }
    case InlineTriggerKind::hash:
    case InlineTriggerKind::location:
    case InlineTriggerKind::section: {
        const auto kind = m_active->kind == InlineTriggerKind::hash       ? TriggerPopupModel::Kind::tag
                          : m_active->kind == InlineTriggerKind::location ? TriggerPopupModel::Kind::location
                                                                          : TriggerPopupModel::Kind::section;
        const std::optional<QString> project =
            m_projectId.isEmpty() ? std::nullopt : std::optional<QString>(m_projectId);
        auto *list = new TriggerPopupModel(m_container, kind, query, project, this);
        connect(list, &TriggerPopupModel::tagChosen, this, [this](const QString &id, const QString &name) {
            consume();
            emit tagChosen(id, name);
        });
        connect(list, &TriggerPopupModel::tagCreateChosen, this, [this](const QString &name) {
            consume();
            emit tagCreateChosen(name);
        });
        connect(list, &TriggerPopupModel::locationChosen, this, [this](const QString &areaId, const QString &projectId) {
            consume();
            emit locationChosen(areaId, projectId);
        });
        connect(list, &TriggerPopupModel::sectionChosen, this, [this](const QString &id, const QString &name) {
            consume();
            emit sectionChosen(id, name);
        });
        m_popup = list;
        break;
    }
    }
    // Starts from an empty relay, so no callback of an earlier popup is left for handleKey() to
    // call.
    m_relay = {};
    m_popup->attachRelay(m_relay);
}

void InlineTriggerController::closePopup()
{
    m_relay = {};
    // Deleted later, not at once: a choice closes the popup from within a signal of that same
    // model, which must outlive the call, as must the arguments it passed.
    if (m_popup)
        m_popup->deleteLater();
    m_popup.clear();
}

// All state is settled before the signals go out, so a listener that calls update() with the new
// text meets no active trigger and no popup. The dismissed trigger is dropped as well, since its
// position need not hold in the shortened text.
void InlineTriggerController::consume()
{
    if (!m_active)
        return;
    const TextEdit edit = removeTrigger(m_text, *m_active);
    m_active.reset();
    m_dismissed.reset();
    m_text = edit.text;
    closePopup();
    emit changed();
    emit textEdited(edit.text, edit.caret);
}

void InlineTriggerController::chooseMention(const SearchResult &result)
{
    if (!m_active)
        return;
    // Copied because m_active is reset before the range is computed. Marking the trigger as
    // dismissed keeps an update() that still sees the typed text from reopening the list.
    const ActiveTrigger trigger = *m_active;
    m_active.reset();
    m_dismissed = trigger;
    closePopup();
    emit changed();
    // The alias that matched the search is preferred to the name as the label. For the range,
    // "@an" at 4 gives 4 to 4 + 2 + 1 = 7.
    const QString label = stripMentionMarkup(result.matchedAlias.value_or(result.name));
    emit mentionChosen(int(trigger.start), int(trigger.start + trigger.query.size() + 1), result.id,
                       result.entityType, label);
}

// True means the key is used up and the field should not act on it. Up and Down are used up
// whenever a popup is open, even if the relay has no callback for them.
bool InlineTriggerController::handleKey(int key)
{
    if (!m_popup)
        return false;
    switch (key) {
    case Qt::Key_Up:
        if (m_relay.previous)
            m_relay.previous();
        return true;
    case Qt::Key_Down:
        if (m_relay.next)
            m_relay.next();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // The "@" list with nothing to choose (still searching, or no match) lets the key act in
        // the field as without the list: Enter submits, Shift+Enter moves on, Tab leaves.
        if (m_active && m_active->kind == InlineTriggerKind::at && !m_popup->hasChoice())
            return m_keepsKeysWithoutChoice;
        if (m_relay.choose)
            m_relay.choose();
        return true;
    case Qt::Key_Escape:
        dismiss();
        return true;
    default:
        return false;
    }
}

void InlineTriggerController::dismiss()
{
    if (!m_active)
        return;
    // Remembered before the reset. The comparison in update() ignores the query, so typing on in
    // the same word does not bring the popup back.
    m_dismissed = m_active;
    m_active.reset();
    closePopup();
    emit changed();
}

} // namespace quellory
