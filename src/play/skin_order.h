#pragma once
// The pure rules of the skin shop: the order in which a kind's skins are browsed, and the
// check of a stored selected index.
#include <functional>
#include <string>
#include <vector>

namespace hymnal::SkinOrder {

// Skins 0..count-1 as the shop steps through them: the selected one first, then the other
// owned skins ascending, then the locked ones descending (7 skins, selected 2, owned {0, 2, 5}:
// 2, 0, 5, 6, 4, 3, 1).
std::vector<int> BrowsingOrder(int count, int selected, const std::function<bool(int)>& owned);

// The stored selected index, or 0 with one log line when it lies outside 0..count-1.
int CheckedIndex(int stored, int count, const std::string& key);

}  // namespace hymnal::SkinOrder
