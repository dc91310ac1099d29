#pragma once
// Typed publish/subscribe between objects that hold no references to each other.
//
// A signal type derives from Signal<payload...> (no payload up to three arguments) and adds
// nothing:
//   class RemoveNoteSignal : public platform::Signal<int> {};
//   SignalHub::Get<RemoveNoteSignal>().AddListener(this, &BattleController::OnRemoveNote);
//   SignalHub::Get<RemoveNoteSignal>().Dispatch(lane);
//
// SignalHub::Get<T>() is the one instance of T for the whole process, made on first request
// and never destroyed. Remove a listener in the step that matches its adding (OnEnable and
// OnDisable, Awake and OnDestroy). A listener whose object is an engine object (a component,
// a game object) is also dropped once that object is deleted: it is never called again, even
// when its RemoveListener was forgotten. Other listeners must be removed by hand.
//
// A listener is identified by (object, member function). Adding the same pair twice registers
// it twice; RemoveListener removes one registration of an equal listener, the last one added,
// and does nothing when there is none. Lambdas are registered under an owner key and removed
// by it; an owner that is an engine object also ends its lambdas when it is deleted. Dispatch
// calls the listeners in registration order, synchronously, over the list as it was when the
// dispatch began: listeners added or removed meanwhile count from the next dispatch, except
// that one whose object has been deleted meanwhile is skipped. A listener that throws stops
// the dispatch and the exception reaches the caller.
//
// Game thread only: there is no locking.
#include "platform/core/object.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

namespace signal_detail {

// Who a listener is: its object and its member function (bytes of the member pointer, with
// the pointer's type so that equal bytes of different types never match). A lambda has an
// owner and no member function.
struct ListenerKey {
  const void* object = nullptr;
  const std::type_info* method = nullptr;  // type of the member pointer; null for lambdas
  std::array<unsigned char, 2 * sizeof(void*)> bytes{};

  bool operator==(const ListenerKey& other) const {
    return object == other.object && SameType(other) && bytes == other.bytes;
  }

 private:
  bool SameType(const ListenerKey& other) const {
    if (!method || !other.method) return method == other.method;
    return *method == *other.method;
  }
};

template <typename M>
ListenerKey MakeKey(const void* object, M method) {
  static_assert(sizeof(M) <= sizeof(ListenerKey::bytes), "member function pointer larger than expected");
  ListenerKey key;
  key.object = object;
  key.method = &typeid(M);
  std::memcpy(key.bytes.data(), &method, sizeof(M));
  return key;
}

// The life token of an engine object, so the hub can tell when the listener's object is gone;
// none for any other object, whose listener lives until it is removed.
using Life = std::optional<std::weak_ptr<const void>>;
template <typename C>
Life LifeOf(C* object) {
  if constexpr (std::derived_from<C, Object>) {
    if (object) return object->LifeToken();
  }
  return std::nullopt;
}

}  // namespace signal_detail

template <typename... Args>
class Signal {
  static_assert(sizeof...(Args) <= 3, "a signal carries at most three arguments");

 public:
  using Listener = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  virtual ~Signal() = default;

  // A member function of an object: AddListener(this, &Menu::OnTokens).
  template <typename C, typename M>
  requires std::is_member_function_pointer_v<M>
  void AddListener(C* object, M method) {
    static_assert(std::is_invocable_v<M, C*, Args&...>, "the listener does not take this signal's payload");
    Add(signal_detail::MakeKey(static_cast<const void*>(object), method), signal_detail::LifeOf(object),
        [object, method](Args... args) { std::invoke(method, object, args...); });
  }
  template <typename C, typename M>
  requires std::is_member_function_pointer_v<M>
  void RemoveListener(C* object, M method) {
    Remove(signal_detail::MakeKey(static_cast<const void*>(object), method));
  }

  // Any callable, registered under an owner (usually `this`); removed by the same owner.
  void AddListener(const void* owner, Listener listener) {
    signal_detail::ListenerKey key;
    key.object = owner;
    Add(key, std::nullopt, std::move(listener));
  }
  // A callable owned by an engine object ends with it.
  template <typename C>
  requires std::derived_from<C, Object>
  void AddListener(C* owner, Listener listener) {
    signal_detail::ListenerKey key;
    key.object = static_cast<const void*>(owner);
    Add(key, signal_detail::LifeOf(owner), std::move(listener));
  }
  // Removes the last callable added under owner.
  void RemoveListener(const void* owner) {
    signal_detail::ListenerKey key;
    key.object = owner;
    Remove(key);
  }
  // Removes every listener of owner, member functions and callables alike.
  void RemoveAllListeners(const void* owner) {
    auto next = std::make_shared<std::vector<Entry>>();
    for (const Entry& e : *list_)
      if (e.key.object != owner && e.Alive()) next->push_back(e);
    list_ = std::move(next);
  }
  void RemoveAllListeners() { list_ = std::make_shared<const std::vector<Entry>>(); }

  template <typename C, typename M>
  requires std::is_member_function_pointer_v<M>
  bool HasListener(C* object, M method) const {
    auto key = signal_detail::MakeKey(static_cast<const void*>(object), method);
    for (const Entry& e : *list_)
      if (e.key == key && e.Alive()) return true;
    return false;
  }
  // Listeners that can still be called (those of deleted objects do not count).
  size_t listenerCount() const {
    size_t n = 0;
    for (const Entry& e : *list_) n += e.Alive() ? 1 : 0;
    return n;
  }

  void Dispatch(Args... args) const {
    // The list is copied on write, so holding it is the snapshot.
    std::shared_ptr<const std::vector<Entry>> snapshot = list_;
    bool sawDead = false;
    for (const Entry& e : *snapshot) {
      if (!e.Alive()) {
        sawDead = true;
        continue;
      }
      e.listener(args...);
    }
    if (sawDead) DropDead();
  }

 private:
  struct Entry {
    signal_detail::ListenerKey key;
    signal_detail::Life life;  // of the engine object the listener calls; none when not one
    Listener listener;

    bool Alive() const { return !life || !life->expired(); }
  };

  void Add(const signal_detail::ListenerKey& key, signal_detail::Life life, Listener listener) {
    auto next = Living();
    next->push_back({key, std::move(life), std::move(listener)});
    list_ = std::move(next);
  }
  void Remove(const signal_detail::ListenerKey& key) {
    for (size_t i = list_->size(); i-- > 0;) {
      if (!((*list_)[i].key == key) || !(*list_)[i].Alive()) continue;
      auto next = std::make_shared<std::vector<Entry>>(*list_);
      next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
      list_ = std::move(next);
      return;
    }
  }
  // A copy of the list without the listeners of deleted objects.
  std::shared_ptr<std::vector<Entry>> Living() const {
    auto next = std::make_shared<std::vector<Entry>>();
    next->reserve(list_->size() + 1);
    for (const Entry& e : *list_)
      if (e.Alive()) next->push_back(e);
    return next;
  }
  void DropDead() const { list_ = Living(); }

  // Mutable so that a dispatch may drop the listeners of deleted objects it skipped.
  mutable std::shared_ptr<const std::vector<Entry>> list_ = std::make_shared<const std::vector<Entry>>();
};

// The signal base by payload arity.
using Signal0 = Signal<>;
template <typename A>
using Signal1 = Signal<A>;
template <typename A, typename B>
using Signal2 = Signal<A, B>;
template <typename A, typename B, typename C>
using Signal3 = Signal<A, B, C>;

class SignalHub {
 public:
  // The process-wide instance of T, made on first request; never destroyed, so listeners
  // removed during static destruction still find it.
  template <typename T>
  static T& Get() {
    static T* instance = new T();
    return *instance;
  }
};

}  // namespace platform
