#pragma once
// A list of handlers raised together, for the game thread. Raising calls a snapshot of the
// list in the order the handlers were added, so a handler may add or remove handlers.
#include <functional>
#include <utility>
#include <vector>

namespace Nib {

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns the id that removes the handler again.
  int Add(Handler handler) {
    int id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
  }
  // Nothing when the id is not (or no longer) in the list.
  void Remove(int id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }
  void Raise(Args... args) const {
    auto snapshot = handlers_;
    for (auto& [id, handler] : snapshot) handler(args...);
  }
  size_t Count() const { return handlers_.size(); }

 private:
  int nextId_ = 1;
  std::vector<std::pair<int, Handler>> handlers_;
};

}  // namespace Nib
