#pragma once

// The editor that names an area or a project: what its caller asks for, what the user chose, and
// the form state the dialog is drawn from.

#include "core/types/enums.h"
#include "features/organisation/editor/area_project_drafts.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace quellory {

struct AreaProjectEditorRequest {
    ContainerKind kind = ContainerKind::area;
    std::optional<QString> id;
    std::optional<QString> containerId;
    std::optional<QString> containerName;
    bool subproject = false;
    QString name;
    std::optional<QString> color;
    std::optional<QString> icon;
};

struct AreaProjectEditorResult {
    QString name;
    // An empty text clears the colour of an edited item; none leaves a new item without one.
    std::optional<QString> color;
    std::optional<QString> icon;
    bool archive = false;

    bool operator==(const AreaProjectEditorResult &) const = default;
};

// Opens the editor and answers what the user chose; none when they cancelled or dismissed it.
using ShowAreaProjectEditor =
    std::function<QCoro::Task<std::optional<AreaProjectEditorResult>>(AreaProjectEditorRequest)>;

// "New area", "Edit area", "New project", "New subproject" or "Edit project".
QString editorTitle(const AreaProjectEditorRequest &request);

// The palette colour the siblings use least, earliest in palette order on ties, as "#RRGGBB".
// Colours outside the palette and texts that are not "#" and six hex digits are skipped.
QString leastUsedPaletteColor(const QStringList &siblingColors);

inline constexpr int kEditorNameLimit = 200;

// The dialog's fields and buttons. The primary button is enabled exactly while the trimmed name is
// not empty; names are cut at 200 characters.
class AreaProjectEditorForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString nameHint READ nameHint CONSTANT)
    Q_PROPERTY(QString primaryLabel READ primaryLabel CONSTANT)
    Q_PROPERTY(bool isArea READ isArea CONSTANT)
    Q_PROPERTY(int nameLimit READ nameLimit CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY nameChanged)
    // The chosen icon as a glyph of `iconFontFamily`, or "" for no icon.
    Q_PROPERTY(QString iconGlyph READ iconGlyph NOTIFY iconChanged)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily NOTIFY iconChanged)
    // The preview's colour: the chosen one while it reads as a colour, else "" (a neutral colour).
    Q_PROPERTY(QString previewColor READ previewColor NOTIFY colorChanged)
    // "Archive" beside Cancel, only while an existing project is edited.
    Q_PROPERTY(bool offersArchive READ offersArchive CONSTANT)

public:
    explicit AreaProjectEditorForm(AreaProjectEditorRequest request, QObject *parent = nullptr);
    // With a draft store: the form opens on the draft of its key (else on the request's values),
    // keeps the draft in step with every change (removed while the input equals the request's
    // values) and drops it when saved.
    AreaProjectEditorForm(AreaProjectEditorRequest request, AreaProjectDraftPort drafts, QObject *parent = nullptr);

    QString title() const { return editorTitle(m_request); }
    QString nameHint() const;
    QString primaryLabel() const;
    bool isArea() const { return m_request.kind == ContainerKind::area; }
    int nameLimit() const { return kEditorNameLimit; }
    QString name() const { return m_name; }
    void setName(const QString &name);
    // "" for no colour.
    QString color() const { return m_color; }
    void setColor(const QString &color);
    // "" for no icon.
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon);
    bool canSave() const;
    QString iconGlyph() const;
    QString iconFontFamily() const;
    QString previewColor() const;
    bool offersArchive() const { return m_request.kind == ContainerKind::project && !creating(); }

    // The result Save closes with; none while the name is blank.
    std::optional<AreaProjectEditorResult> result() const;

    // Close the form: Save (and Enter) with the result, Cancel (and dismissal) with none; finished is
    // emitted once. Save with a blank name, and anything once finished, does nothing.
    Q_INVOKABLE void save();
    Q_INVOKABLE void cancel();
    // Editing a project: closes with the trimmed name and archive set, no colour or icon.
    Q_INVOKABLE void archive();
    bool isFinished() const { return m_finished; }
    // What the form closed with; none before it closed or after Cancel.
    const std::optional<AreaProjectEditorResult> &outcome() const { return m_outcome; }

signals:
    void nameChanged();
    void colorChanged();
    void iconChanged();
    void finished();

private:
    bool creating() const { return !m_request.id.has_value(); }
    void finish(std::optional<AreaProjectEditorResult> result);
    void keepDraft();

    AreaProjectEditorRequest m_request;
    AreaProjectDraftPort m_drafts;
    QString m_draftKey;
    // What the editor was given; a draft equal to it is no draft.
    AreaProjectDraft m_given;
    QString m_name;
    QString m_color;
    QString m_icon;
    bool m_finished = false;
    std::optional<AreaProjectEditorResult> m_outcome;
};

} // namespace quellory
