/*
 * Guards a raw container pointer with a token from a notifier that lives inside that container, so
 * its end can be noticed without touching it.
 */
#include "platform/providers/live_container.h"

#include <variant>

namespace quellory {

namespace {

// Kept for the container's life: its token tells whether the container still stands.
class ContainerAnchor final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &) override { return {}; }
};

const NotifierProvider<ContainerAnchor> containerAnchorProvider(QStringLiteral("containerAnchorProvider"),
                                                                KeepAlive::yes);

} // namespace

// A null or disposed container gets an empty token, since notifier() would throw on a disposed
// one.
LiveContainer::LiveContainer(ProviderContainer *container)
    : m_container(container),
      m_alive(container && !container->isDisposed() ? container->notifier(containerAnchorProvider).aliveToken()
                                                    : ProviderAliveToken())
{
}

ProviderContainer *LiveContainer::get() const
{
    // The token is asked before isDisposed(), which dereferences the pointer.
    return m_container && m_alive.isAlive() && !m_container->isDisposed() ? m_container : nullptr;
}

} // namespace quellory
