#pragma once

// The popups a title field opens at its caret: "#" lists tags (with a create row), "/" lists
// locations, ">" lists the sections of the item's project, "!" lists the three priorities. The
// field keeps the focus and relays the arrow keys and Enter; a choice is reported through the
// popup's signals and the field closes the popup.

#include "features/tasks/pickers/picker_list_model.h"
#include "features/tasks/public/picker_rows.h"
#include "platform/providers/providers.h"

#include <memory>
#include <optional>
#include <variant>

namespace quellory {

class TriggerPopupModel : public quellory::PickerListModel {
    Q_OBJECT
    // "tag", "location" or "section".
    Q_PROPERTY(QString kind READ kindWord CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // "loading", "error", "empty" or "list".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // The error or empty line; the placeholder's label while loading.
    Q_PROPERTY(QString message READ message NOTIFY changed)

public:
    enum class Kind { tag, location, section };

    TriggerPopupModel(ProviderContainer &container, Kind kind, QString query,
                      std::optional<QString> projectId = std::nullopt, QObject *parent = nullptr);
    ~TriggerPopupModel() override;

    QString kindWord() const;
    QString title() const;
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    void setProjectId(const std::optional<QString> &projectId);
    QString status() const;
    QString message() const;
    QVariantList rows() const override;

signals:
    void tagChosen(const QString &id, const QString &name);
    // The query exactly as typed.
    void tagCreateChosen(const QString &name);
    // Empty texts for none (the Inbox).
    void locationChosen(const QString &areaId, const QString &projectId);
    // Empty for "No section".
    void sectionChosen(const QString &sectionId, const QString &name);

protected:
    int rowCount() const override;
    void chooseRow(int index) override;

private:
    enum class Load { loading, failed, ready };
    void watch();
    void rebuild();

    ProviderContainer &m_container;
    Kind m_kind;
    QString m_query;
    std::optional<QString> m_projectId;
    Load m_load = Load::loading;
    // Whatever the popup's data is, whole, as last read.
    TagList m_tags;
    AreaWithProjectsList m_areas;
    std::vector<Section> m_sections;
    std::vector<TagPopupRow> m_tagRows;
    std::vector<LocationPickerRow> m_locationRows;
    std::vector<SectionPopupRow> m_sectionRows;
    std::shared_ptr<void> m_subscription;
};

// The "!" popup: High, Medium, Low, picked by name or letter after the "!".
class PriorityPickerModel : public quellory::PickerListModel {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)

public:
    PriorityPickerModel(ProviderContainer &container, QString query, QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QVariantList rows() const override;

signals:
    // The chosen level as TaskPriority's number (1 low, 2 medium, 3 high).
    void priorityChosen(int priority);

protected:
    int rowCount() const override { return 3; }
    void chooseRow(int index) override;

private:
    ProviderContainer &m_container;
    QString m_query;
};

// The platform's short haptic signal (none on a desktop).
void pickerHaptic(ProviderContainer &container);

} // namespace quellory
