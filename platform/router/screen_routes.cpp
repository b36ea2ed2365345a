#include "platform/router/screen_routes.h"

namespace quellory {

namespace {

enum class Wrap { none, coveringScope };

Route screenRoute(QString pattern, QString screen, PageKind kind, RouteArguments arguments,
                  Wrap wrap = Wrap::none)
{
    auto build = [screen = std::move(screen), kind, wrap,
                  arguments = std::move(arguments)](const RouterState &state) {
        Page page;
        page.kind = kind;
        page.key = state.pageKey;
        page.name = state.fullPath;
        page.screen = ScreenSpec{screen, arguments ? arguments(state) : QVariantMap()};
        if (wrap == Wrap::coveringScope)
            page.wrappers.append(QString::fromLatin1(coveringPageScopeWrapper));
        return page;
    };
    return Route{std::move(pattern), std::move(build), {}};
}

} // namespace

Route standardRoute(QString pattern, QString screen, RouteArguments arguments)
{
    return screenRoute(std::move(pattern), std::move(screen), PageKind::standard, std::move(arguments));
}

Route instantRoute(QString pattern, QString screen, RouteArguments arguments)
{
    return screenRoute(std::move(pattern), std::move(screen), PageKind::instant, std::move(arguments));
}

Route riseInRoute(QString pattern, QString screen, RouteArguments arguments)
{
    return screenRoute(std::move(pattern), std::move(screen), PageKind::riseIn, std::move(arguments));
}

Route settingsRoute(QString pattern, QString screen, RouteArguments arguments)
{
    return screenRoute(std::move(pattern), std::move(screen), PageKind::instant, std::move(arguments),
                       Wrap::coveringScope);
}

Route redirectRoute(QString pattern, QString target, std::function<void()> effect)
{
    auto redirect = [target = std::move(target),
                     effect = std::move(effect)](const RouterState &) -> std::optional<QString> {
        if (effect)
            effect();
        return target;
    };
    return Route{std::move(pattern), {}, std::move(redirect)};
}

RouteArguments pathParameterAs(QString parameter, QString name)
{
    return [parameter = std::move(parameter), name = std::move(name)](const RouterState &state) {
        return QVariantMap{{name, state.pathParameters.value(parameter)}};
    };
}

RouteArguments idAs(QString name)
{
    return pathParameterAs(QStringLiteral("id"), std::move(name));
}

RouteArguments fixedArgument(QString name, QString value)
{
    return [name = std::move(name), value = std::move(value)](const RouterState &) {
        return QVariantMap{{name, value}};
    };
}

} // namespace quellory
