#pragma once
// One prize display of the gacha scene (a claw-crane option or the dismantle popup): a frame
// and four views, one per prize type, of which at most one shows.
//
//   ShowPrize(display, PrizeKeys::EFFECT, 4);  // effectReward plays "effect4 0"
#include <string>

namespace platform {
class Animator;
class GameObject;
class Image;
class Transform;
}  // namespace platform

namespace hymnal::PrizeBooth {

struct PrizeDisplay {
  platform::Image* frame = nullptr;
  platform::Image* songReward = nullptr;
  platform::Image* bgReward = nullptr;
  platform::Animator* noteReward = nullptr;
  platform::Animator* effectReward = nullptr;
};

// The animation state a prize plays: "Note" + id + " 2 click", "effect" + id + " 0".
std::string NoteState(int id);
std::string EffectState(int id);

// Hides the four views.
void HidePrize(const PrizeDisplay& display);
// Shows the view of the prize type and fills it: the background's picture, the note skin's or
// the effect's animation, the song's icon at native size. The animators get only the state
// they play, from the sets of "Prefabs/Skin/NoteSkin" and "Prefabs/Skin/Effect", so a display
// never decodes every skin. The caller replays an effect.
void ShowPrize(const PrizeDisplay& display, int type, int id);

// The objects of a display under parent, its views size x size canvas pixels (a song's icon
// keeps its native size): "frame", "songReward", "bgReward", "noteReward", "effectReward".
PrizeDisplay BuildPrizeDisplay(platform::Transform* parent, float size);

}  // namespace hymnal::PrizeBooth
