#pragma once
// The mod selection's list of replays: a popup with the newest ReplayFolder::LISTED replays of
// the chosen mod, newest first, each a row with its result, accuracy and date; a tap on a row
// plays that replay back in the battle. Rows are named by their replay's file name.
#include "platform/core/component.h"

#include <string>

namespace platform {
class GameObject;
class ScrollList;
class Text;
class Transform;
}  // namespace platform

namespace hymnal {

struct Replay;

// "Won   93.4 %   2027-01-04 16:34": what a row of the list says of a replay.
std::string ReplayRowCaption(const Replay& replay);

class ReplayList : public platform::Component {
 public:
  platform::GameObject* popup = nullptr;  // the popup's root, hidden until shown
  platform::ScrollList* list = nullptr;   // its rows' list
  platform::Text* txtMod = nullptr;       // the mod's key, under the title
  platform::Text* txtEmpty = nullptr;     // shown when the mod has no replay

  // Lists the replays of modKey from the data folder and opens the popup.
  void Show(const std::string& modKey);
  // A row's tap: plays the replay at path, or says on a toast why it cannot.
  void OnReplayItemClick(const std::string& path);
  // The rows shown now.
  int RowCount() const;

  const char* TypeName() const override { return "ReplayList"; }
};

// The popup, hidden, over the scene under parent.
ReplayList* BuildReplayList(platform::Transform* parent);

}  // namespace hymnal
