// The skin browser's part of the scene so far: the background loaders and the "new" badges
// of skins won and not yet looked at. The browsing, buying and selecting of skins add to this
// file.
#include "play/play_scene_controller.h"

#include "charts/song_resources.h"
#include "config/game_config.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/ui/image.h"
#include "play/skin_animations.h"

namespace hymnal {

void PlaySceneController::LoadBgPrefab(int idx, platform::Transform* parent) {
  if (!parent) return;
  // Adds to the holder: callers that replace a background destroy its first child first.
  if (auto background = platform::Resources::Get().LoadTemplate(SongResources::BackgroundTemplatePath(idx)))
    platform::Instantiate(*background, parent);
}

void PlaySceneController::LoadBgImg(int idx, platform::Image* img) {
  if (img) img->SetSprite(platform::Resources::Get().LoadSprite(SongResources::BackgroundSpritePath(idx)));
}

void PlaySceneController::ApplySkinAnimations() {
  auto notes = SkinAnimations::NoteSkin(noteIdx);
  auto effects = SkinAnimations::Effect(effectIdx);
  for (const auto* list : {&listNoteNeedClick, &listNoteTest1}) {
    for (platform::Animator* arrow : *list) {
      arrow->SetAnimationSet(notes);
      if (arrow->transform()->childCount() == 0) continue;
      if (auto* effect = arrow->transform()->GetChild(0)->gameObject()->GetComponent<platform::Animator>())
        effect->SetAnimationSet(effects);
    }
  }
}

void PlaySceneController::OnHaveNewItemSignal() {
  const bool newBg = !GameConfig::listNewBg.empty();
  const bool newNotes = !GameConfig::listNewNotes.empty();
  const bool newEffects = !GameConfig::listNewEffects.empty();
  auto show = [](platform::GameObject* badge, bool on) {
    if (badge) badge->SetActive(on);
  };
  show(shopNoti, newBg || newNotes || newEffects);
  show(newBgTabbarNoti, newBg);
  show(newBgNextNoti, newBg);
  show(newNoteTabbarNoti, newNotes);
  show(newNoteNextNoti, newNotes);
  show(newEffectTabbarNoti, newEffects);
  show(newEffectNextNoti, newEffects);
}

}  // namespace hymnal
