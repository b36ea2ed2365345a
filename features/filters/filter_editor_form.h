#pragma once

// The saved-filter editor's working state and behaviour, for the QML form to draw: the criteria chip
// rows, the "Where" and "Tags" chips, the name and contains-text fields, the colour, the preview, the
// footer buttons and the validation line. Every change is kept as a draft (filterDraftsProvider) so
// closing the editor loses nothing.

#include "features/filters/public/filter_draft.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "core/items/organisation/organisation_data.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>

#include <exception>
#include <functional>
#include <optional>

namespace quellory {

class ProviderContainer;
class FilterEditorForm;

inline constexpr int kFilterNameMaxLength = 100;

// What the form reaches outside itself. Unset seams leave their action out.
struct FilterEditorServices {
    // Drafts, the filter mutations, the area tree and the toasts.
    ProviderContainer *container = nullptr;
    // Shows a failed save (default: a failure toast on the container's ToastController).
    std::function<void(std::exception_ptr)> showFailure;
    // Opens the area and project picker; it reports each new pair through form->setLocation.
    std::function<void(FilterEditorForm *form)> pickLocation;
    // Opens the tag picker; it reports each new list through form->setTags.
    std::function<void(FilterEditorForm *form)> pickTags;
    // A tag's name; none for a tag that does not exist (any longer).
    std::function<std::optional<QString>(const QString &tagId)> tagName;
};

class FilterEditorForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool focusName READ focusName CONSTANT)
    Q_PROPERTY(int nameMaxLength READ nameMaxLength CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString containsText READ containsText WRITE setContainsText NOTIFY changed)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(QVariantList itemTypeChips READ itemTypeChips NOTIFY chipsChanged)
    Q_PROPERTY(QVariantList dateChips READ dateChips NOTIFY chipsChanged)
    Q_PROPERTY(QVariantList priorityChips READ priorityChips NOTIFY chipsChanged)
    Q_PROPERTY(QVariantList statusChips READ statusChips NOTIFY chipsChanged)
    Q_PROPERTY(QVariantList locationChips READ locationChips NOTIFY chipsChanged)
    Q_PROPERTY(QVariantList tagChips READ tagChips NOTIFY chipsChanged)
    Q_PROPERTY(bool locationsLoading READ locationsLoading NOTIFY chipsChanged)
    Q_PROPERTY(bool locationsFailed READ locationsFailed NOTIFY chipsChanged)
    // The user's tag list while it is read, and once reading it failed.
    Q_PROPERTY(bool tagsLoading READ tagsLoading NOTIFY chipsChanged)
    Q_PROPERTY(bool tagsFailed READ tagsFailed NOTIFY chipsChanged)
    // Whether "Add area or project" and "Add tag" have a picker to open.
    Q_PROPERTY(bool locationsPickable READ locationsPickable CONSTANT)
    Q_PROPERTY(bool tagsPickable READ tagsPickable CONSTANT)
    Q_PROPERTY(bool taskConditionsShown READ taskConditionsShown NOTIFY changed)
    Q_PROPERTY(bool clearShown READ clearShown NOTIFY changed)
    Q_PROPERTY(bool applyShown READ applyShown NOTIFY changed)
    Q_PROPERTY(bool saveEnabled READ saveEnabled NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString primaryLabel READ primaryLabel CONSTANT)
    Q_PROPERTY(QString validationMessage READ validationMessage NOTIFY changed)
    Q_PROPERTY(QString previewName READ previewName NOTIFY changed)
    Q_PROPERTY(bool previewNamed READ previewNamed NOTIFY changed)
    Q_PROPERTY(QString previewDescription READ previewDescription NOTIFY changed)

public:
    // `filter` is the one edited (none for a new filter); `editingUnsaved` titles a new filter
    // "Edit filter" (the unsaved filter is being changed).
    FilterEditorForm(FilterEditorServices services, std::optional<PinnedFilter> filter,
                     FilterEditorScope scope = FilterEditorScope::all, bool focusName = false,
                     bool editingUnsaved = false, QObject *parent = nullptr);

    QString title() const;
    bool focusName() const { return m_focusName; }
    int nameMaxLength() const { return kFilterNameMaxLength; }
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString containsText() const { return m_containsText; }
    void setContainsText(const QString &text);
    QString color() const { return m_color.value_or(QString()); }
    // Empty text: no colour.
    void setColor(const QString &color);

    // Rows of {"value", "label", "selected"}; priorities add "dot" (no dot for "none"), "level"
    // (0 none .. 3 high) and "dotLabel" ("Priority: High").
    QVariantList itemTypeChips() const;
    QVariantList dateChips() const;
    QVariantList priorityChips() const;
    QVariantList statusChips() const;
    // Rows of {"kind" ("area", "project" or "tag"), "id", "label"}.
    QVariantList locationChips() const;
    QVariantList tagChips() const;
    // The area tree behind the place chips: while it loads "Where" shows nothing; a failure shows
    // an error with a retry.
    bool locationsLoading() const;
    bool locationsFailed() const;
    bool tagsLoading() const;
    bool tagsFailed() const;
    bool locationsPickable() const { return bool(m_services.pickLocation); }
    bool tagsPickable() const { return bool(m_services.pickTags); }
    Q_INVOKABLE void retryLocations();
    // Reads the tag list again.
    Q_INVOKABLE void retryTags();

    bool taskConditionsShown() const;
    bool clearShown() const;
    bool applyShown() const;
    bool saveEnabled() const;
    bool saving() const { return m_saving; }
    QString primaryLabel() const;
    QString validationMessage() const;
    QString previewName() const;
    bool previewNamed() const;
    QString previewDescription() const;

    // The criteria of the working state.
    FilterCriteria criteria() const;
    SavedFilterDraft draft() const;
    // What the form closed with; none while open, after Cancel or when dismissed.
    const std::optional<FilterEditorResult> &outcome() const { return m_outcome; }
    bool closed() const { return m_closed; }

    Q_INVOKABLE void toggleItemType(const QString &word);
    // Empty text: "Any".
    Q_INVOKABLE void setDuePreset(const QString &word);
    Q_INVOKABLE void togglePriority(const QString &word);
    Q_INVOKABLE void setStatus(const QString &word);
    Q_INVOKABLE void setLocation(const QStringList &areaIds, const QStringList &projectIds);
    QStringList chosenAreaIds() const { return m_areaIds; }
    QStringList chosenProjectIds() const { return m_projectIds; }
    QStringList chosenTagIds() const { return m_tagIds; }
    // The container the form reads its places from (none in a form made without one).
    ProviderContainer *container() const { return m_services.container; }
    Q_INVOKABLE void setTags(const QStringList &tagIds);
    Q_INVOKABLE void removeChip(const QString &kind, const QString &id);
    Q_INVOKABLE void addLocation();
    Q_INVOKABLE void addTag();

    Q_INVOKABLE void clear();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void apply();
    // Creates or updates the filter; closes with FilterSaved when one comes back.
    Q_INVOKABLE void save();

signals:
    // Anything but the chip rows (a keystroke does not rebuild them).
    void changed();
    void chipsChanged();
    // The surface should close (outcome() tells with what).
    void finished();

private:
    friend struct FilterEditorSaving;

    void load(const SavedFilterDraft &draft);
    // Stores the draft and tells the view; `chips` when a chip row changed.
    void changedByUser(bool chips = true);
    void storeDraft();
    void removeDraft();
    void finish(std::optional<FilterEditorResult> outcome);
    QString areaLabel(const QString &id) const;
    QString projectLabel(const QString &id) const;

    FilterEditorServices m_services;
    std::optional<PinnedFilter> m_filter;
    FilterEditorScope m_scope;
    bool m_focusName;
    bool m_editingUnsaved;
    SavedFilterDraft m_initial;

    QString m_name;
    QString m_containsText;
    std::optional<QString> m_color;
    QStringList m_entityTypes; // kept in order; words the editor does not offer stay
    QStringList m_areaIds;
    QStringList m_projectIds;
    QStringList m_tagIds;
    QStringList m_priorities;
    std::optional<DueDatePreset> m_preset;
    CompletionStatus m_status = CompletionStatus::active;
    bool m_saving = false;
    bool m_closed = false;
    std::optional<FilterEditorResult> m_outcome;
    // Keeps the area tree loaded while the form is open and redraws the place chips when it lands.
    std::optional<ProviderSubscription<AsyncValue<AreaWithProjectsList>>> m_treeWatch;
    std::optional<ProviderSubscription<AsyncValue<std::vector<std::shared_ptr<const Tag>>>>> m_tagsWatch;
};


} // namespace quellory
