#pragma once
// Watches the flush point of saved data while it lives: counts the calls, and lets a test look
// at the folder at the moment of each call (as the browser's copy would find it).
#include "platform/storage/persist_data.h"

#include <atomic>
#include <functional>
#include <utility>

namespace platform::testing {

class PersistWatch {
 public:
  explicit PersistWatch(std::function<void()> look = {}) : look_(std::move(look)) {
    previous_ = SetPersistDataHook([this] {
      if (look_) look_();
      ++calls_;
    });
  }
  ~PersistWatch() { SetPersistDataHook(std::move(previous_)); }
  PersistWatch(const PersistWatch&) = delete;
  PersistWatch& operator=(const PersistWatch&) = delete;

  int calls() const { return calls_; }

 private:
  std::function<void()> look_;
  std::function<void()> previous_;
  std::atomic<int> calls_{0};
};

}  // namespace platform::testing
