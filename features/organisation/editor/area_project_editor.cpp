/*
 * Holds the state behind the area and project dialog, from the request or a kept draft to a single
 * outcome. Each setter that changes something updates the field, then the stored draft, then
 * signals. Save, archive and cancel all end in finish(), after which the form writes no more
 * drafts and ignores further closing calls. Two free functions supply the title and a suggested
 * colour for a new item.
 */
#include "features/organisation/editor/area_project_editor.h"

#include "ui/appearance/item_colors.h"
#include "ui/theme/color_text.h"
#include "ui/theme/material_icons.h"

#include <QRegularExpression>

#include <algorithm>

namespace quellory {

QString editorTitle(const AreaProjectEditorRequest &request)
{
    if (request.kind == ContainerKind::area)
        return request.id ? QStringLiteral("Edit area") : QStringLiteral("New area");
    if (request.id)
        return QStringLiteral("Edit project");
    return request.subproject ? QStringLiteral("New subproject") : QStringLiteral("New project");
}

QString leastUsedPaletteColor(const QStringList &siblingColors)
{
    static const QRegularExpression hexColor(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    // Counts share the palette's indexes, so the position of the smallest count is also that of
    // the colour. Counts of 2, 1, 1 for the first three colours, with none lower elsewhere, pick
    // the second.
    std::array<int, kNamedColors.size()> uses{};
    for (const QString &color : siblingColors) {
        if (!hexColor.match(color).hasMatch())
            continue;
        const auto found = std::ranges::find_if(kNamedColors, [&](const NamedColor &named) {
            return color.compare(QLatin1String(named.hex), Qt::CaseInsensitive) == 0;
        });
        if (found != kNamedColors.end())
            ++uses[std::size_t(found - kNamedColors.begin())];
    }
    // min_element keeps the first of equal counts: the earliest in palette order.
    const auto least = std::ranges::min_element(uses);
    return QLatin1String(kNamedColors[std::size_t(least - uses.begin())].hex);
}

AreaProjectEditorForm::AreaProjectEditorForm(AreaProjectEditorRequest request, QObject *parent)
    : AreaProjectEditorForm(std::move(request), AreaProjectDraftPort{}, parent)
{
}

// Members are initialised in declaration order, and the key, the given values and isArea() all
// read m_request, so it must stay declared before them. The given name is cut like the edited one;
// otherwise an untouched name of 250 characters would differ from its own 200-character copy and
// be kept as a draft.
AreaProjectEditorForm::AreaProjectEditorForm(AreaProjectEditorRequest request, AreaProjectDraftPort drafts,
                                             QObject *parent)
    : QObject(parent), m_request(std::move(request)), m_drafts(std::move(drafts)),
      m_draftKey(editorDraftKey(m_request)),
      m_given{m_request.name.left(kEditorNameLimit), m_request.color.value_or(QString()),
              isArea() ? m_request.icon.value_or(QString()) : QString()}
{
    const std::optional<AreaProjectDraft> draft = m_drafts.read ? m_drafts.read(m_draftKey) : std::nullopt;
    const AreaProjectDraft &start = draft ? *draft : m_given;
    m_name = start.name.left(kEditorNameLimit);
    m_color = start.color;
    // A project never takes an icon, even if its draft or request carries one.
    m_icon = isArea() ? start.icon : QString();
}

void AreaProjectEditorForm::keepDraft()
{
    // After closing, a late change from a still-visible field must not bring back the draft that
    // saving removed.
    if (!m_drafts.write || m_finished)
        return;
    AreaProjectDraft current{m_name, m_color, m_icon};
    // Typing a letter and deleting it again returns to the given values, which removes the draft
    // instead of storing an equal one.
    m_drafts.write(m_draftKey, current == m_given ? std::nullopt : std::optional(std::move(current)));
}

QString AreaProjectEditorForm::nameHint() const
{
    return isArea() ? QStringLiteral("Area name") : QStringLiteral("Project name");
}

QString AreaProjectEditorForm::primaryLabel() const
{
    return creating() ? QStringLiteral("Create") : QStringLiteral("Save");
}

void AreaProjectEditorForm::setName(const QString &name)
{
    const QString limited = name.left(kEditorNameLimit);
    // Compared after cutting: text added past the 200th character changes nothing, so no draft is
    // written and no signal is sent.
    if (limited == m_name)
        return;
    m_name = limited;
    keepDraft();
    emit nameChanged();
}

void AreaProjectEditorForm::setColor(const QString &color)
{
    if (color == m_color)
        return;
    m_color = color;
    keepDraft();
    emit colorChanged();
}

void AreaProjectEditorForm::setIcon(const QString &icon)
{
    if (!isArea() || icon == m_icon)
        return;
    m_icon = icon;
    keepDraft();
    emit iconChanged();
}

bool AreaProjectEditorForm::canSave() const
{
    return !m_name.trimmed().isEmpty();
}

QString AreaProjectEditorForm::iconGlyph() const
{
    return m_icon.isEmpty() ? QString() : iconForStoredCodePoint(m_icon).text();
}

QString AreaProjectEditorForm::iconFontFamily() const
{
    return iconForStoredCodePoint(m_icon).fontFamily;
}

std::optional<AreaProjectEditorResult> AreaProjectEditorForm::result() const
{
    if (!canSave())
        return std::nullopt;
    // An edit sends an empty text to clear a field; a new item simply has none.
    const auto chosen = [this](const QString &value) -> std::optional<QString> {
        // On an edit, the empty value has to be passed on, since none could not be told apart from
        // a field with nothing to clear.
        if (value.isEmpty() && creating())
            return std::nullopt;
        return value;
    };
    AreaProjectEditorResult result;
    result.name = m_name.trimmed();
    result.color = chosen(m_color);
    if (isArea())
        result.icon = chosen(m_icon);
    return result;
}

void AreaProjectEditorForm::save()
{
    if (m_finished || !canSave())
        return;
    // The draft goes before finish() emits its signal, so a slot that opens the editor again under
    // this key does not find the saved input.
    if (m_drafts.write)
        m_drafts.write(m_draftKey, std::nullopt);
    finish(result());
}

void AreaProjectEditorForm::archive()
{
    // Unlike save(), this does not ask canSave(), so a project can be archived while its name
    // field is blank; the result then carries an empty name.
    if (m_finished || !offersArchive())
        return;
    if (m_drafts.write)
        m_drafts.write(m_draftKey, std::nullopt);
    AreaProjectEditorResult result;
    result.name = m_name.trimmed();
    result.archive = true;
    finish(result);
}

QString AreaProjectEditorForm::previewColor() const
{
    const auto color = colorFromHex(m_color);
    return color ? colorToHex(*color) : QString();
}

void AreaProjectEditorForm::cancel()
{
    // The draft is left in place, so opening the same item again brings back the cancelled input.
    if (!m_finished)
        finish(std::nullopt);
}

void AreaProjectEditorForm::finish(std::optional<AreaProjectEditorResult> result)
{
    // Flag and outcome are set before the signal, so slots can read outcome(), and a save or
    // cancel called from within one does nothing.
    m_finished = true;
    m_outcome = std::move(result);
    emit finished();
}

} // namespace quellory
