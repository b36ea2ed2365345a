#pragma once

// The provider kinds (plain, future, stream, notifier, state), families, select() and overrides.
// Include "platform/providers/providers.h" instead.

#include "platform/providers/async_value.h"
#include "platform/providers/element.h"
#include "platform/providers/ref.h"
#include "platform/providers/stream.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace quellory {

// Replaces a provider, a family member or a whole family at the root of a container.
class Override {
public:
    using Replace =
        std::function<std::shared_ptr<const detail::ProviderDefBase>(const detail::ProviderDefBase &)>;

    Override(detail::ProviderKey key, bool wholeFamily, Replace replace)
        : m_key(std::move(key)), m_wholeFamily(wholeFamily), m_replace(std::move(replace))
    {
    }

    const detail::ProviderKey &key() const { return m_key; }
    bool isWholeFamily() const { return m_wholeFamily; }
    std::shared_ptr<const detail::ProviderDefBase> replace(const detail::ProviderDefBase &original) const
    {
        return m_replace(original);
    }

private:
    detail::ProviderKey m_key;
    bool m_wholeFamily;
    Replace m_replace;
};

namespace detail {

template <class ElementT, class BuilderT> class BuilderDef : public ProviderDefBase {
public:
    using Element = ElementT;
    using Builder = BuilderT;

    BuilderDef(ProviderMeta meta, Builder build) : ProviderDefBase(std::move(meta)), builder(std::move(build))
    {
    }
    std::shared_ptr<ElementBase> createElement(ProviderContainer &container) const override
    {
        return std::make_shared<ElementT>(container, shared_from_this());
    }

    const Builder builder;
};

template <class T> class PlainElement final : public ValueElement<T> {
public:
    using Def = BuilderDef<PlainElement, std::function<T(Ref &)>>;
    using ValueElement<T>::ValueElement;

protected:
    void runBuild(Ref &ref) override
    {
        this->stageValue(static_cast<const Def &>(this->definition()).builder(ref));
    }
};

template <class T> class FutureElement;

// Delivers a builder's result to its element, unless that build is no longer current.
template <class T>
QCoro::Task<> deliverFutureResult(QCoro::Task<T> task, std::weak_ptr<FutureElement<T>> element,
                                  std::uint64_t generation)
{
    std::optional<AsyncValue<T>> result;
    try {
        result = AsyncValue<T>::data(co_await task);
    } catch (...) {
        result = AsyncValue<T>::fromError(std::current_exception());
    }
    if (const auto target = element.lock())
        target->complete(generation, std::move(*result));
}

// Base of providers whose value is an AsyncValue<T> fed after the build.
template <class T> class AsyncElement : public ValueElement<AsyncValue<T>> {
public:
    using ValueElement<AsyncValue<T>>::ValueElement;

    // A result for build `generation`; dropped when that build is no longer current.
    void complete(std::uint64_t generation, AsyncValue<T> result)
    {
        if (this->isDisposed() || generation != this->generation())
            return;
        if (result.hasError())
            this->retryAfterFailure(result.error());
        else if (result.hasValue())
            this->resetRetries();
        if (this->isBuilding()) {
            m_resultDuringBuild = std::move(result);
            return;
        }
        this->stageValue(this->m_value ? result.withPrevious(*this->m_value) : std::move(result));
        this->publishNow();
    }

    QString describeState() const override
    {
        if (!this->m_value)
            return ValueElement<AsyncValue<T>>::describeState();
        const auto &state = *this->m_value;
        if (state.isLoading())
            return state.isRefreshing() ? QStringLiteral("refreshing") : QStringLiteral("loading");
        return state.hasError() ? QStringLiteral("error: ") + state.errorMessage() : QStringLiteral("data");
    }

protected:
    AsyncValue<T> loadingState() const
    {
        return this->m_value ? AsyncValue<T>::loading().withPrevious(*this->m_value)
                             : AsyncValue<T>::loading();
    }
    void stageError(std::exception_ptr error) override
    {
        this->retryAfterFailure(error);
        const auto failed = AsyncValue<T>::fromError(std::move(error));
        this->stageValue(this->m_value ? failed.withPrevious(*this->m_value) : failed);
    }
    std::optional<AsyncValue<T>> m_resultDuringBuild;
};

template <class T> class FutureElement final : public AsyncElement<T> {
public:
    using Def = BuilderDef<FutureElement, std::function<QCoro::Task<T>(Ref &)>>;
    using AsyncElement<T>::AsyncElement;

protected:
    void runBuild(Ref &ref) override
    {
        this->m_resultDuringBuild.reset();
        auto task = static_cast<const Def &>(this->definition()).builder(ref);
        auto self = std::static_pointer_cast<FutureElement>(this->shared_from_this());
        // Detached: it only holds a weak link, so it may finish after the provider is gone.
        deliverFutureResult<T>(std::move(task), self, this->generation());
        // A builder that finished without suspending gives its data without a loading step.
        this->stageValue(this->m_resultDuringBuild ? std::move(*std::exchange(this->m_resultDuringBuild, {}))
                                                   : this->loadingState());
    }
};

template <class T> class StreamElement final : public AsyncElement<T> {
public:
    using Def = BuilderDef<StreamElement, std::function<Stream<T>(Ref &)>>;
    using AsyncElement<T>::AsyncElement;

protected:
    void runBuild(Ref &ref) override
    {
        m_stream = static_cast<const Def &>(this->definition()).builder(ref);
        const std::weak_ptr<StreamElement> weak =
            std::static_pointer_cast<StreamElement>(this->shared_from_this());
        const auto generation = this->generation();
        m_subscription = m_stream->listen(
            [weak, generation](const T &value) {
                if (const auto element = weak.lock())
                    element->complete(generation, AsyncValue<T>::data(value));
            },
            [weak, generation](std::exception_ptr error) {
                if (const auto element = weak.lock())
                    element->complete(generation, AsyncValue<T>::fromError(std::move(error)));
            });
        this->stageValue(this->loadingState());
    }
    void onGenerationEnd() override
    {
        m_subscription.cancel();
        m_stream.reset();
    }

private:
    std::optional<Stream<T>> m_stream;
    StreamSubscription m_subscription;
};

template <class N, class B> class NotifierElement;

template <class N, class B> class NotifierDef final : public BuilderDef<NotifierElement<N, B>, B> {
public:
    using State = typename N::State;
    NotifierDef(ProviderMeta meta, B build, std::optional<State> fixed = std::nullopt)
        : BuilderDef<NotifierElement<N, B>, B>(std::move(meta), std::move(build)),
          fixedState(std::move(fixed))
    {
    }
    // Set by overrideWithValue: the state to start from instead of the notifier's build().
    const std::optional<State> fixedState;
};

template <class T> class NotifierAccess;

// The notifier object lives as long as the element and survives rebuilds; build() runs again on
// each rebuild.
template <class N, class B> class NotifierElement final : public ValueElement<typename N::State> {
public:
    using Def = NotifierDef<N, B>;
    using ValueElement<typename N::State>::ValueElement;

    N &notifier() { return *m_notifier; }

protected:
    void runBuild(Ref &ref) override
    {
        const auto &def = static_cast<const Def &>(this->definition());
        if (!m_notifier) {
            if constexpr (std::is_invocable_r_v<std::unique_ptr<N>, const B &>)
                m_notifier = def.builder();
            else
                m_notifier = std::make_unique<N>(def.builder);
            NotifierAccess<typename N::State>::attach(*m_notifier, this);
        }
        if (def.fixedState)
            this->stageValue(*def.fixedState);
        else
            this->stageValue(m_notifier->build(ref));
    }

private:
    std::unique_ptr<N> m_notifier;
};

// Turns a member builder signature R(A...) into the family's R(A..., const Arg &) and back.
template <class MemberBuilder, class Arg> struct FamilyBinder;

template <class R, class... A, class Arg> struct FamilyBinder<std::function<R(A...)>, Arg> {
    using FamilyBuilder = std::function<R(A..., const Arg &)>;
    static std::function<R(A...)> bind(FamilyBuilder build, Arg arg)
    {
        return [build = std::move(build), arg = std::move(arg)](A... args) -> R {
            return build(std::forward<A>(args)..., arg);
        };
    }
};

} // namespace detail

// What every provider declaration shares: a name, a definition and overrides. Declare providers
// once (inline const globals or static members); copies share identity.
template <class DefT> class BasicProvider {
public:
    using Def = DefT;
    using Element = typename DefT::Element;
    using Builder = typename DefT::Builder;
    using Value = typename Element::Value;

    BasicProvider(QString name, Builder build, Lifetime lifetime = KeepAlive::no,
                  Notify notify = Notify::onChange)
        : m_def(std::make_shared<const Def>(
              detail::ProviderMeta{{detail::nextProviderId(), {}}, std::move(name), lifetime, notify},
              std::move(build)))
    {
    }
    explicit BasicProvider(std::shared_ptr<const Def> def) : m_def(std::move(def)) {}

    const QString &name() const { return m_def->meta().name; }
    const std::shared_ptr<const Def> &def() const { return m_def; }

    // Builds this provider with `build` instead (tests, injected boot values).
    Override overrideWith(Builder build) const
    {
        return replacedBy(std::make_shared<const Def>(m_def->meta(), std::move(build)));
    }

protected:
    Override replacedBy(std::shared_ptr<const detail::ProviderDefBase> replacement) const
    {
        return Override(m_def->meta().key, false,
                        [replacement](const detail::ProviderDefBase &) { return replacement; });
    }

    std::shared_ptr<const Def> m_def;
};

// A computed value: `T build(Ref &)`. A builder's exception is stored and rethrown to readers.
template <class T> class Provider : public BasicProvider<typename detail::PlainElement<T>::Def> {
public:
    using BasicProvider<typename detail::PlainElement<T>::Def>::BasicProvider;

    Override overrideWithValue(T value) const
    {
        return this->overrideWith([value](Ref &) { return value; });
    }
};

// An asynchronous value: the builder returns QCoro::Task<T> (take Ref and any argument by value);
// the provider holds an AsyncValue<T>. A result from a build that is no longer current is dropped.
template <class T> class FutureProvider : public BasicProvider<typename detail::FutureElement<T>::Def> {
public:
    using BasicProvider<typename detail::FutureElement<T>::Def>::BasicProvider;

    Override overrideWithValue(T value) const
    {
        return this->overrideWith([value](Ref &) -> QCoro::Task<T> { return readyTask(value); });
    }

private:
    static QCoro::Task<T> readyTask(T value) { co_return value; }
};

// A value fed by a Stream<T>: loading until the first event, then each event's data or error (an
// error keeps the previous data).
template <class T> class StreamProvider : public BasicProvider<typename detail::StreamElement<T>::Def> {
public:
    using BasicProvider<typename detail::StreamElement<T>::Def>::BasicProvider;
};

namespace detail {
template <class T> class NotifierAccess {
public:
    template <class N> static void attach(N &notifier, ValueElement<T> *element)
    {
        notifier.m_element = element;
    }
};
} // namespace detail

// A class that owns a provider's state: build() gives the initial state, methods change it with
// setState(). Reached with container.notifier(p) or ref.notifier(p).
template <class T> class Notifier {
public:
    using State = T;

    Notifier() = default;
    Notifier(const Notifier &) = delete;
    Notifier &operator=(const Notifier &) = delete;
    virtual ~Notifier() = default;

    virtual T build(Ref &ref) = 0;

    // The current state (the provider is rebuilt first if something it watches changed); rethrows
    // the error build() threw.
    const T &state() const;
    // False once the provider is disposed. Notifier coroutines keep an aliveToken() across awaits.
    bool mounted() const { return m_element && !m_element->isDisposed(); }
    // Turned over by every published change of the state (compare after reading state()).
    std::uint64_t stateVersion() const { return m_element ? m_element->version() : 0; }
    ProviderAliveToken aliveToken() const;

protected:
    // Publishes `value`; listeners and dependents see it only if it differs (by ==).
    void setState(T value);
    template <class F> void updateState(F change) { setState(change(state())); }
    // A ref for reading other providers from methods.
    Ref ref() const;

private:
    template <class> friend class detail::NotifierAccess;
    detail::ValueElement<T> *m_element = nullptr;
};

// The notifier of a StateProvider: just a settable value.
template <class T> class StateController final : public Notifier<T> {
public:
    explicit StateController(std::function<T(Ref &)> initial) : m_initial(std::move(initial)) {}

    T build(Ref &ref) override { return m_initial(ref); }
    void set(T value) { this->setState(std::move(value)); }
    template <class F> void update(F change) { this->updateState(std::move(change)); }
    const T &get() const { return this->state(); }

private:
    std::function<T(Ref &)> m_initial;
};

// A provider whose state is owned by a Notifier subclass N, made by `create` (default: N()).
template <class N>
class NotifierProvider : public BasicProvider<detail::NotifierDef<N, std::function<std::unique_ptr<N>()>>> {
    using Base = BasicProvider<detail::NotifierDef<N, std::function<std::unique_ptr<N>()>>>;

public:
    using Base::Base;
    explicit NotifierProvider(QString name, Lifetime lifetime = KeepAlive::no,
                              Notify notify = Notify::onChange) requires std::is_default_constructible_v<N>
        : Base(
              std::move(name), [] { return std::make_unique<N>(); }, lifetime, notify)
    {
    }

    // Starts from `state` instead of running the notifier's build(); its methods still work.
    Override overrideWithValue(typename N::State state) const
    {
        return this->replacedBy(std::make_shared<const typename Base::Def>(
            this->m_def->meta(), this->m_def->builder, std::move(state)));
    }
};

// A settable value: `container.notifier(p).set(v)`. The builder gives the initial value.
template <class T>
class StateProvider : public BasicProvider<detail::NotifierDef<StateController<T>, std::function<T(Ref &)>>> {
public:
    using BasicProvider<detail::NotifierDef<StateController<T>, std::function<T(Ref &)>>>::BasicProvider;

    Override overrideWithValue(T value) const
    {
        return this->overrideWith([value](Ref &) { return value; });
    }
};

// Providers keyed by an argument: family(arg) gives the member provider, named "name(<arg>)".
// The builder takes the member's usual parameters plus the argument (by value for coroutines).
template <class P, class Arg> class Family {
    using Binder = detail::FamilyBinder<typename P::Builder, Arg>;

public:
    using Member = P;
    using Builder = typename Binder::FamilyBuilder;

    Family(QString name, Builder build, Lifetime lifetime = KeepAlive::no, Notify notify = Notify::onChange)
        : m_id(detail::nextProviderId()), m_name(std::move(name)), m_build(std::move(build)),
          m_lifetime(lifetime), m_notify(notify)
    {
    }

    P operator()(Arg arg) const
    {
        auto holder = std::make_shared<const detail::ArgHolder<Arg>>(arg);
        auto name = m_name + QLatin1Char('(') + holder->text() + QLatin1Char(')');
        detail::ProviderMeta meta{{m_id, std::move(holder)}, std::move(name), m_lifetime, m_notify};
        return P(
            std::make_shared<const typename P::Def>(std::move(meta), Binder::bind(m_build, std::move(arg))));
    }

    const QString &name() const { return m_name; }
    std::uint64_t id() const { return m_id; }

    // Builds every member with `build` instead.
    Override overrideWith(Builder build) const
    {
        return Override({m_id, {}}, true, [build](const detail::ProviderDefBase &original) {
            const auto &arg = static_cast<const detail::ArgHolder<Arg> &>(*original.meta().key.arg).value;
            return std::shared_ptr<const detail::ProviderDefBase>(
                std::make_shared<const typename P::Def>(original.meta(), Binder::bind(build, arg)));
        });
    }

private:
    std::uint64_t m_id;
    QString m_name;
    Builder m_build;
    Lifetime m_lifetime;
    Notify m_notify;
};

template <class T, class Arg> using ProviderFamily = Family<Provider<T>, Arg>;
template <class T, class Arg> using FutureProviderFamily = Family<FutureProvider<T>, Arg>;
template <class T, class Arg> using StreamProviderFamily = Family<StreamProvider<T>, Arg>;
template <class T, class Arg> using StateProviderFamily = Family<StateProvider<T>, Arg>;
template <class N, class Arg> using NotifierProviderFamily = Family<NotifierProvider<N>, Arg>;

// A part of a provider's value: watch(select(p, fn)) rebuilds only when fn's result changes.
template <class P, class R> struct Selection {
    P provider;
    std::function<R(const typename P::Value &)> pick;
};

template <class P, class F> auto select(const P &provider, F pick)
{
    using R = std::decay_t<std::invoke_result_t<F &, const typename P::Value &>>;
    return Selection<P, R>{provider, std::move(pick)};
}

} // namespace quellory
