#include "features/organisation/pages/page_scopes.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace quellory {

QString areaScopeKey(const QString &areaId)
{
    return QStringLiteral("area_") + areaId;
}

QString projectScopeKey(const QString &projectId)
{
    return QStringLiteral("project_") + projectId;
}

std::map<QString, ContentTab> ContentTabChoices::build(Ref &)
{
    return {};
}

void ContentTabChoices::choose(const QString &scopeKey, ContentTab tab)
{
    updateState([&](std::map<QString, ContentTab> choices) {
        choices[scopeKey] = tab;
        return choices;
    });
}

const NotifierProvider<ContentTabChoices> contentTabChoicesProvider(QStringLiteral("contentTabChoicesProvider"),
                                                                   KeepAlive::yes);

ContentTab contentTabFor(const std::map<QString, ContentTab> &choices, const QString &defaultTab,
                         const QString &scopeKey)
{
    if (const auto chosen = choices.find(scopeKey); chosen != choices.end())
        return chosen->second;
    return defaultTab == u"notes" ? ContentTab::notes : ContentTab::tasks;
}

std::optional<QString> projectTitleEmoji(const QString &title)
{
    if (title.isEmpty())
        return std::nullopt;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, title);
    const qsizetype end = graphemes.toNextBoundary();
    const QString first = title.left(end < 0 ? title.size() : end);
    static const QRegularExpression emoji(QStringLiteral("[\\p{Emoji_Presentation}\\p{Regional_Indicator}]"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    if (emoji.match(first).hasMatch() || first.contains(QChar(0xFE0F)) || first.contains(QChar(0x20E3)))
        return first;
    return std::nullopt;
}

} // namespace quellory
