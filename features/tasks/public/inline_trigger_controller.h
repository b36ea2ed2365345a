#pragma once

// The inline triggers of a title field: "#" (tag), "!" (priority), "/" (location), ">" (section)
// and "@" (mention, always on), each standing at the start of the text or after a blank, followed by one word
// up to the caret. The controller finds the trigger at the caret, opens the popup of its kind, relays
// the arrow keys, Enter and Tab to it while the field keeps the focus, and cuts the trigger out of
// the text when the user chooses. Escape closes the popup, and it stays closed for that trigger.

#include "features/tasks/pickers/picker_list_model.h"
#include "platform/providers/providers.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quellory {

struct SearchResult;

enum class InlineTriggerKind { at, hash, priority, location, section };

struct EnabledTriggers {
    bool tag = false;
    bool priority = false;
    bool location = false;
    bool section = false; // also needs a project
    bool mention = true;
};

struct ActiveTrigger {
    InlineTriggerKind kind = InlineTriggerKind::hash;
    int start = 0; // the trigger character's UTF-16 position
    QString query;
    friend bool operator==(const ActiveTrigger &, const ActiveTrigger &) = default;
};

// The trigger whose word ends at the caret, if its kind is enabled.
std::optional<ActiveTrigger> triggerAtCaret(const QString &text, int caret, const EnabledTriggers &enabled);

// The text without the trigger character and its query, and the caret where they stood.
struct TextEdit {
    QString text;
    int caret = 0;
};
TextEdit removeTrigger(const QString &text, const ActiveTrigger &trigger);

class InlineTriggerController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool tagEnabled MEMBER m_tagEnabled NOTIFY changed)
    Q_PROPERTY(bool priorityEnabled MEMBER m_priorityEnabled NOTIFY changed)
    Q_PROPERTY(bool locationEnabled MEMBER m_locationEnabled NOTIFY changed)
    Q_PROPERTY(bool sectionEnabled MEMBER m_sectionEnabled NOTIFY changed)
    // The project whose sections ">" lists; empty: none, and no section trigger.
    Q_PROPERTY(QString projectId READ projectId WRITE setProjectId NOTIFY changed)
    // "", "at", "hash", "priority", "location" or "section".
    Q_PROPERTY(QString activeKind READ activeKind NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    // The open popup's model (TriggerPopupModel or PriorityPickerModel); null while none is open.
    Q_PROPERTY(QObject *popup READ popup NOTIFY changed)
    // The popup's box for the active kind: 280 × 280 tags, 320 × 280 locations and sections, 180 × 240
    // priority.
    Q_PROPERTY(double popupWidth READ popupWidth NOTIFY changed)
    Q_PROPERTY(double popupHeight READ popupHeight NOTIFY changed)

public:
    explicit InlineTriggerController(ProviderContainer &container, QObject *parent = nullptr);
    ~InlineTriggerController() override;

    QString projectId() const { return m_projectId; }
    void setProjectId(const QString &projectId);
    QString activeKind() const;
    QString query() const { return m_active ? m_active->query : QString(); }
    QObject *popup() const { return m_popup.data(); }
    double popupWidth() const;
    double popupHeight() const;

    // The field's text or caret changed.
    Q_INVOKABLE void update(const QString &text, int caret);
    // A key while the popup is open: Up, Down, Enter/Return/Tab go to the popup, Escape closes it.
    // True when the key was taken.
    Q_INVOKABLE bool handleKey(int key);
    // Escape or a tap outside: closed, and not reopened for this trigger.
    Q_INVOKABLE void dismiss();
    // Whether Enter and Tab are taken while the "@" list has nothing to choose (a composer that must
    // neither send nor break the line then); by default they act in the field as without the list.
    void setKeepsKeysWithoutChoice(bool keeps) { m_keepsKeysWithoutChoice = keeps; }

signals:
    void changed();
    // The field is to show this text and caret (the trigger cut out after a choice).
    void textEdited(const QString &text, int caret);
    void tagChosen(const QString &id, const QString &name);
    // A new tag: no identifier yet, the typed name.
    void tagCreateChosen(const QString &name);
    void priorityChosen(int priority);
    void locationChosen(const QString &areaId, const QString &projectId);
    void sectionChosen(const QString &sectionId, const QString &name);
    // A search result for "@": the trigger and its query, [start, end) of the text, are to become
    // the mention token of that item, labelled as it reads.
    void mentionChosen(int start, int end, const QString &id, const QString &kind, const QString &label);

private:
    EnabledTriggers enabled() const;
    void openPopup();
    void closePopup();
    // Cuts the trigger out of the text and closes the popup; the choice is reported after.
    void consume();
    // Closes the popup after a mention was chosen; the field replaces the trigger itself, and the
    // mention's "@" does not open the search again.
    void chooseMention(const SearchResult &result);

    ProviderContainer &m_container;
    bool m_tagEnabled = false;
    bool m_priorityEnabled = false;
    bool m_locationEnabled = false;
    bool m_sectionEnabled = false;
    QString m_projectId;
    bool m_keepsKeysWithoutChoice = false;
    QString m_text;
    std::optional<ActiveTrigger> m_active;
    std::optional<ActiveTrigger> m_dismissed;
    QPointer<PickerListModel> m_popup;
    PickerKeyHandlers m_relay;
};

} // namespace quellory
