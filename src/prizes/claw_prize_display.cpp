/*
 * Builds the views of one prize and switches between them. BuildPrizeDisplay creates the four
 * prize views inactive, ShowPrize activates and fills the one that matches the type, and HidePrize
 * deactivates all four. ShowPrize leaves the other views as they are, so a display that is used
 * again needs HidePrize first. What is showing is kept in the scene objects; PrizeDisplay only
 * carries pointers to them.
 */
#include "prizes/claw_prize_display.h"

#include "charts/icon_lookup.h"
#include "charts/song_resources.h"
#include "config/game_config.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/resources/resources.h"
#include "platform/ui/image.h"
#include "services/prize_keys.h"
#include "shell/skin_animations.h"
#include "shell/ui_kit.h"

namespace hymnal::PrizeBooth {

std::string NoteState(int id) { return "Note" + std::to_string(id) + " 2 click"; }
std::string EffectState(int id) { return "effect" + std::to_string(id) + " 0"; }

void HidePrize(const PrizeDisplay& display) {
  display.songReward->gameObject()->SetActive(false);
  display.bgReward->gameObject()->SetActive(false);
  display.noteReward->gameObject()->SetActive(false);
  display.effectReward->gameObject()->SetActive(false);
}

void ShowPrize(const PrizeDisplay& display, int type, int id) {
  switch (type) {
    case PrizeKeys::BACKGROUND:
      display.bgReward->gameObject()->SetActive(true);
      display.bgReward->sprite = platform::Resources::Get().LoadSprite("Background/week" + std::to_string(id));
      break;
    case PrizeKeys::NOTE_SKIN:
      display.noteReward->gameObject()->SetActive(true);
      // The set goes in before Play so that the state is there to be played. Both calls build the
      // name with NoteState, so they agree: id 3 asks for "Note3 2 click" each time.
      display.noteReward->SetAnimationSet(
          SkinAnimations::StatesOf(SongResources::NOTE_SKIN_TEMPLATE, {NoteState(id)}));
      display.noteReward->Play(NoteState(id));
      break;
    case PrizeKeys::EFFECT:
      display.effectReward->gameObject()->SetActive(true);
      display.effectReward->SetAnimationSet(
          SkinAnimations::StatesOf(SongResources::EFFECT_TEMPLATE, {EffectState(id)}));
      display.effectReward->Play(EffectState(id));
      break;
    // Any type without a case of its own lands here, and its id is read as an index into listChar.
    default: {
      display.songReward->gameObject()->SetActive(true);
      // An id outside the list gives a null sprite instead of an out-of-range read: with 10
      // characters, 9 loads an icon, while 10 and -1 do not.
      const bool known = id >= 0 && id < static_cast<int>(GameConfig::listChar.size());
      display.songReward->sprite =
          known ? GameUtils::LoadIcon(GameConfig::listChar[static_cast<size_t>(id)]) : nullptr;
      // Has to follow the sprite assignment, since the size comes from the sprite; this view is
      // built without one.
      display.songReward->SetNativeSize();
      break;
    }
  }
}

PrizeDisplay BuildPrizeDisplay(platform::Transform* parent, float size) {
  PrizeDisplay d;
  d.frame = ui::Image({.name = "frame", .parent = parent, .size = {size, size}, .hideWithoutSprite = true});
  // A size of 200 gives inner views of 156, leaving 44 pixels of frame across.
  const float inner = size * 0.78f;
  // A background is a tall picture: shown whole inside the frame.
  d.bgReward = ui::Image({.name = "bgReward",
                          .parent = parent,
                          .size = {inner, inner},
                          .preserveAspect = true,
                          .hideWithoutSprite = true,
                          .active = false});
  d.songReward = ui::Image({.name = "songReward", .parent = parent, .hideWithoutSprite = true, .active = false});
  auto animated = [&](const char* name) {
    platform::Image* image = ui::Image({.name = name,
                                        .parent = parent,
                                        .size = {inner, inner},
                                        .preserveAspect = true,
                                        .hideWithoutSprite = true,
                                        .active = false});
    return image->gameObject()->AddComponent<platform::Animator>();
  };
  d.noteReward = animated("noteReward");
  d.effectReward = animated("effectReward");
  return d;
}

}  // namespace hymnal::PrizeBooth
