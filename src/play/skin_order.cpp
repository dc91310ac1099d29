/*
 * Turns a kind's skin count, its selected index and an ownership test into the shop's stepping
 * order, and makes a stored index usable.
 */
#include "play/skin_order.h"

#include "platform/util/log.h"

namespace hymnal::SkinOrder {

std::vector<int> BrowsingOrder(int count, int selected, const std::function<bool(int)>& owned) {
  std::vector<int> order;
  // Counting down, front inserts come out ascending and appends stay descending.
  for (int i = count - 1; i >= 0; --i) {
    if (i == selected) continue;
    if (owned(i)) {
      order.insert(order.begin(), i);
    } else {
      order.push_back(i);
    }
  }
  order.insert(order.begin(), selected);
  return order;
}

int CheckedIndex(int stored, int count, const std::string& key) {
  if (stored >= 0 && stored < count) return stored;
  platform::Log::Warn("skins", "stored \"{}\" is {}, outside 0..{}: skin 0 used", key, stored, count - 1);
  return 0;
}

}  // namespace hymnal::SkinOrder
