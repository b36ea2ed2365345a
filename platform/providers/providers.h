#pragma once

// The reactive provider container: every subsystem exposes its state through providers; view
// models read and listen to them. Single-threaded (GUI thread).
//
//   inline const auto counterProvider = StateProvider<int>("counterProvider", [](Ref &) { return 0; });
//   inline const auto doubledProvider = Provider<int>("doubledProvider",
//       [](Ref &ref) { return ref.watch(counterProvider) * 2; });
//   inline const auto todoProvider = FutureProviderFamily<Todo, QString>("todoProvider",
//       [](Ref ref, QString id) -> QCoro::Task<Todo> {          // coroutines take everything by value
//           auto api = ref.read(apiProvider);
//           auto todo = co_await api->fetchTodo(id);
//           co_return todo;                                     // dropped if the provider rebuilt meanwhile
//       }, KeepAlive::no);
//
//   ProviderContainer container(scheduler, {apiProvider.overrideWithValue(fakeApi)});
//   container.read(doubledProvider);                           // 0
//   auto sub = container.listen(doubledProvider, [](const std::optional<int> &previous, const int &next) {});
//   container.notifier(counterProvider).set(3);                // sub called with (0, 6) before set() returns
//   AsyncValue<Todo> todo = container.read(todoProvider("t1")); // loading, data or error
//   Todo loaded = co_await container.readFuture(todoProvider("t1"));
//
// Kinds: Provider<T> (T build(Ref &)), FutureProvider<T> (QCoro::Task<T>), StreamProvider<T>
// (Stream<T>), NotifierProvider<N> (N : Notifier<T>), StateProvider<T>; Family<P, Arg> and its
// aliases key any of them by value. Lifetimes: KeepAlive::no (default: disposed a microtask after
// the last watcher goes), KeepAlive::yes, or a duration to keep it after the last watcher.

#include "platform/providers/async_value.h"
#include "platform/providers/provider_container.h"
#include "platform/providers/provider_errors.h"
#include "platform/providers/stream.h"
