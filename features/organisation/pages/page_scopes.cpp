/*
 * Builds the scope keys of areas and projects, works out whether a scope shows tasks or notes, and
 * picks a leading emoji out of a title. A tab choice goes through ContentTabChoices::choose into
 * one shared map; contentTabProvider watches that map, and contentTabFor puts a choice found there
 * before the default tab.
 */
#include "features/organisation/public/page_scopes.h"

#include "core/types/provider_names.h"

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
    // Works on a copy and hands the whole map to setState, so the choices of other scopes carry
    // over and a second choice for the same scope replaces the first.
    auto choices = state();
    choices[scopeKey] = tab;
    setState(std::move(choices));
}

const NotifierProvider<ContentTabChoices> contentTabChoicesProvider(QStringLiteral("contentTabChoicesProvider"),
                                                                    KeepAlive::yes);

QString providerArgText(const ContentTabKey &key)
{
    return recordArgumentText(key.defaultTab.value_or(QString()), key.scopeKey);
}

std::size_t hashValue(const ContentTabKey &key)
{
    return qHashMulti(0, key.defaultTab.has_value(), key.defaultTab.value_or(QString()), key.scopeKey);
}

ContentTab contentTabFor(const std::map<QString, ContentTab> &choices, const ContentTabKey &key)
{
    if (const auto chosen = choices.find(key.scopeKey); chosen != choices.end())
        return chosen->second;
    return key.defaultTab == u"notes" ? ContentTab::notes : ContentTab::tasks;
}

const ProviderFamily<ContentTab, ContentTabKey> contentTabProvider(
    QStringLiteral("contentTabProvider"),
    [](Ref &ref, const ContentTabKey &key) { return contentTabFor(ref.watch(contentTabChoicesProvider), key); });

std::optional<QString> projectTitleEmoji(const QString &title)
{
    if (title.isEmpty())
        return std::nullopt;
    // Cuts by grapheme, since one emoji can take several UTF-16 units: for a rocket followed by "
    // Launch" the first boundary is at 2, and left(2) keeps the surrogate pair whole.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, title);
    const qsizetype end = graphemes.toNextBoundary();
    const QString first = title.left(end > 0 ? end : title.size());
    static const QRegularExpression emoji(QStringLiteral("[\\p{Emoji_Presentation}\\p{Regional_Indicator}]"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    if (emoji.match(first).hasMatch() || first.contains(QChar(0xFE0F)) || first.contains(QChar(0x20E3)))
        return first;
    return std::nullopt;
}

} // namespace quellory
