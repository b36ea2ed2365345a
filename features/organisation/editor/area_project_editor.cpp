#include "features/organisation/editor/area_project_editor.h"

#include <QRegularExpression>
#include <QVariantMap>

#include <algorithm>

namespace quellory {

const std::array<NamedColor, 18> namedPalette = {{
    {"Berry", "#995C74"},
    {"Rose", "#BC8391"},
    {"Brick", "#AE5F4D"},
    {"Clay", "#C79472"},
    {"Amber", "#D99C3B"},
    {"Gold", "#C9AB52"},
    {"Olive", "#7A8560"},
    {"Sage", "#8CA381"},
    {"Forest", "#587C5F"},
    {"Teal", "#5E8B86"},
    {"Sky", "#6B9DAE"},
    {"Ocean", "#497490"},
    {"Slate", "#6B7DA3"},
    {"Indigo", "#7B77A0"},
    {"Lavender", "#9D91B6"},
    {"Plum", "#8E6B8E"},
    {"Grey", "#8A9199"},
    {"Stone", "#716A65"},
}};

QStringList areaIconChoices()
{
    return {QStringLiteral("folder"), QStringLiteral("work"),   QStringLiteral("home"),
            QStringLiteral("heart"),  QStringLiteral("school"), QStringLiteral("fitness"),
            QStringLiteral("money"),  QStringLiteral("travel"), QStringLiteral("palette"),
            QStringLiteral("star")};
}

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
    std::array<int, namedPalette.size()> uses{};
    for (const QString &color : siblingColors) {
        if (!hexColor.match(color).hasMatch())
            continue;
        const auto found = std::ranges::find_if(namedPalette, [&](const NamedColor &named) {
            return color.compare(QLatin1String(named.hex), Qt::CaseInsensitive) == 0;
        });
        if (found != namedPalette.end())
            ++uses[std::size_t(found - namedPalette.begin())];
    }
    // min_element keeps the first of equal counts: the earliest in palette order.
    const auto least = std::ranges::min_element(uses);
    return QLatin1String(namedPalette[std::size_t(least - uses.begin())].hex);
}

AreaProjectEditorForm::AreaProjectEditorForm(AreaProjectEditorRequest request, QObject *parent)
    : QObject(parent), m_request(std::move(request)), m_name(m_request.name.left(kEditorNameLimit)),
      m_color(m_request.color.value_or(QString())),
      m_icon(isArea() ? m_request.icon.value_or(QString()) : QString())
{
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
    if (limited == m_name)
        return;
    m_name = limited;
    emit nameChanged();
}

void AreaProjectEditorForm::setColor(const QString &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
}

void AreaProjectEditorForm::setIcon(const QString &icon)
{
    if (!isArea() || icon == m_icon)
        return;
    m_icon = icon;
    emit iconChanged();
}

bool AreaProjectEditorForm::canSave() const
{
    return !m_name.trimmed().isEmpty();
}

QVariantList AreaProjectEditorForm::colorChoices() const
{
    QVariantList choices;
    for (const NamedColor &named : namedPalette)
        choices.append(QVariantMap{{QStringLiteral("name"), QLatin1String(named.name)},
                                   {QStringLiteral("hex"), QLatin1String(named.hex)}});
    return choices;
}

std::optional<AreaProjectEditorResult> AreaProjectEditorForm::result() const
{
    if (!canSave())
        return std::nullopt;
    // An edit sends an empty text to clear a field; a new item simply has none.
    const auto chosen = [this](const QString &value) -> std::optional<QString> {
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
    finish(result());
}

void AreaProjectEditorForm::cancel()
{
    if (!m_finished)
        finish(std::nullopt);
}

void AreaProjectEditorForm::finish(std::optional<AreaProjectEditorResult> result)
{
    m_finished = true;
    m_outcome = std::move(result);
    emit finished();
}

} // namespace quellory
