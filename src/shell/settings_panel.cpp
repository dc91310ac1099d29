/*
 * Builds the settings popup and keeps what it shows in step with what is stored.
 * BuildSettingsPanel lays out the rows, puts a SettingsPanel and a CalibrationView on the popup's
 * root and ties the controls to the panel's methods. A change to a switch, the volume or the
 * offset is written first, and Refresh then reads the stored state back into the captions, button
 * faces and slider. Opening the panel refreshes it too, so changes made elsewhere show up, and
 * closing it cancels a calibration.
 */
#include "shell/settings_panel.h"

#include "config/stored_keys.h"
#include "nib/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/resources/resources.h"
#include "platform/storage/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "shell/calibration.h"
#include "shell/popup_keys.h"
#include "shell/ui_kit.h"

#include <algorithm>
#include <memory>
#include <string>

namespace hymnal {
namespace {

// The switch in the audio manager when there is one, else straight in its record.
void SetSwitch(bool music, bool on) {
  // The manager's own calls are used while it exists. Without one the flag is set in the record
  // directly and has to be saved here.
  if (Nib::Audio* audio = Nib::Audio::instance()) {
    music ? audio->ChangeMusic(on) : audio->ChangeSound(on);
    return;
  }
  auto& data = Nib::Audio::Data::instance();
  (music ? data.enableMusic : data.enableSound) = on;
  Nib::Audio::Data::Save();
}

// The clamp covers a stored number outside the percent range: 140 reads as 100 and -5 as 0. The
// mixer gain and the display both read the volume through here, so they agree.
int StoredVolume() {
  return std::clamp(Store().GetInt(StoredKeys::MASTER_VOLUME, StoredKeys::MASTER_VOLUME_DEFAULT), 0, 100);
}

// Only positive values need a sign added: 15 gives "+15 ms", 0 gives "0 ms", and -15 gives "-15
// ms" with the minus from to_string.
std::string OffsetText(int ms) { return (ms > 0 ? "+" : "") + std::to_string(ms) + " ms"; }

// The button must have a child named "label" with a Text on it, since the lookup is used without a
// check.
platform::Text* Caption(platform::GameObject* button) {
  return button->transform()->Find("label")->gameObject()->GetComponent<platform::Text>();
}

}  // namespace

void ApplyStoredMasterVolume() {
  // The mixer takes a fraction, so a stored 70 becomes a gain of 0.7.
  platform::CurrentMixer().SetMasterGain(static_cast<float>(StoredVolume()) / 100.0f);
}

void SettingsPanel::ToggleMusic() {
  // The new state is the opposite of the record's, not of what the button shows.
  SetSwitch(true, !Nib::Audio::Data::instance().enableMusic);
  Refresh();
}

void SettingsPanel::ToggleSound() {
  SetSwitch(false, !Nib::Audio::Data::instance().enableSound);
  Refresh();
}

void SettingsPanel::SetVolume(int percent) {
  Store().SetInt(StoredKeys::MASTER_VOLUME, std::clamp(percent, 0, 100));
  // Must follow the store, because it reads the preference back and takes no argument.
  ApplyStoredMasterVolume();
  Refresh();
}

// Out of range values are pulled to the nearest limit, so a step past the end leaves the offset at
// that end.
void SettingsPanel::SetOffset(int ms) {
  Store().SetInt(StoredKeys::AUDIO_OFFSET_MS,
                 std::clamp(ms, -StoredKeys::AUDIO_OFFSET_MS_LIMIT, StoredKeys::AUDIO_OFFSET_MS_LIMIT));
  Refresh();
}

// A press during a run is ignored, so it does not start the measurement over.
void SettingsPanel::Calibrate() {
  if (calibration && !calibration->running()) calibration->Begin();
}

// Each control is checked for null, so a refresh is possible while the panel's fields are only
// partly filled in.
void SettingsPanel::Refresh() {
  const auto& data = Nib::Audio::Data::instance();
  auto show = [](platform::Image* face, platform::Text* caption, bool on) {
    if (face) face->SetSprite(platform::Resources::Get().LoadSprite(on ? "UI/button_green" : "UI/button_grey"));
    if (caption) caption->SetText(on ? "On" : "Off");
  };
  show(btnMusic, txtMusic, data.enableMusic);
  show(btnSound, txtSound, data.enableSound);
  const int volume = StoredVolume();
  if (txtVolume) txtVolume->SetText(std::to_string(volume) + " %");
  // Set without notifying: the slider's listener calls SetVolume, which calls Refresh, so a
  // notifying set would lead back here.
  if (sldVolume) sldVolume->SetValueWithoutNotify(static_cast<float>(volume));
  if (txtOffset) txtOffset->SetText(OffsetText(StoredKeys::AudioOffsetMs(Store())));
}

void SettingsPanel::OnEnable() { Refresh(); }

// Hiding the popup, as Done does, disables this component, so a calibration does not run on behind
// a closed panel.
void SettingsPanel::OnDisable() {
  if (calibration) calibration->Cancel();
}

platform::GameObject* BuildSettingsPanel(platform::Transform* parent) {
  constexpr float ROW = 150.0f;  // card pixels between rows
  constexpr float TOP = 400.0f;  // the first row's centre above the card's
  constexpr float LABEL_X = -200.0f;
  constexpr float CONTROL_X = 190.0f;
  const glm::vec2 toggleSize{300.0f, 116.0f};
  ui::PopupStyle style;
  style.cardSize = {860.0f, 1460.0f};
  style.cardPosition = {0.0f, 0.0f};
  style.titlePosition = {0.0f, 600.0f};
  style.linePosition = {0.0f, 520.0f};
  style.lineSize = {760.0f, 60.0f};
  style.lineFontSize = 38.0f;
  style.ok.caption = "Done";
  style.ok.position = {0.0f, -610.0f};
  // The Done callback has to be given to ui::Popup before the root exists. This shared box starts
  // out null, the lambda keeps it alive, and the root is put into it once the popup is built.
  auto root = std::make_shared<platform::GameObject*>(nullptr);
  ui::PopupParts parts = ui::Popup({.name = "popupSettings",
                                    .parent = parent,
                                    .title = "Settings",
                                    .line = "",
                                    .icon = "",
                                    .onOk = [root] { (*root)->SetActive(false); },
                                    .style = style});
  *root = parts.root;
  platform::Transform* card = parts.card;
  auto* panel = parts.root->AddComponent<SettingsPanel>();

  auto label = [&](const std::string& name, const std::string& text, float y) {
    ui::Text({.name = name,
              .parent = card,
              .text = text,
              .position = {LABEL_X, y},
              .size = {380.0f, 100.0f},
              .fontSize = 52.0f,
              .colour = ui::LIGHT,
              .alignment = platform::TextAlign::Left,
              .bold = true});
  };
  auto toggle = [&](const std::string& name, float y, std::function<void()> onClick) {
    return ui::WideButton({.name = name,
                           .parent = card,
                           .sprite = "UI/button_green",
                           .caption = "On",
                           .position = {CONTROL_X, y},
                           .size = toggleSize,
                           .onClick = std::move(onClick)});
  };
  // y walks down the card as rows are added: Music at 400, Sound at 250, Volume at 100 with its
  // slider at 0, Audio offset at -120, Calibrate at -270 and the status line at -390. A changed
  // step moves every row after it.
  float y = TOP;
  label("lblMusic", "Music", y);
  platform::GameObject* music = toggle("btnMusic", y, [panel] { panel->ToggleMusic(); });
  panel->btnMusic = music->GetComponent<platform::Image>();
  panel->txtMusic = Caption(music);
  y -= ROW;
  label("lblSound", "Sound", y);
  platform::GameObject* sound = toggle("btnSound", y, [panel] { panel->ToggleSound(); });
  panel->btnSound = sound->GetComponent<platform::Image>();
  panel->txtSound = Caption(sound);

  y -= ROW;
  label("lblVolume", "Volume", y);
  panel->txtVolume = ui::Text({.name = "txtVolume",
                               .parent = card,
                               .position = {CONTROL_X, y},
                               .size = {300.0f, 90.0f},
                               .fontSize = 50.0f,
                               .colour = ui::LIGHT});
  y -= 100.0f;
  platform::GameObject* bar = ui::Panel({.name = "sldVolume",
                                         .parent = card,
                                         .colour = glm::vec4{0.25f, 0.2f, 0.35f, 1.0f},
                                         .position = {0.0f, y},
                                         .size = {700.0f, 40.0f},
                                         .hits = true});
  platform::GameObject* fillArea = ui::Panel({.name = "fillArea", .parent = bar->transform(), .stretch = true});
  platform::Image* fill = ui::Image({.name = "fill", .parent = fillArea->transform(), .colour = ui::GOLD});
  platform::Image* handle =
      ui::Image({.name = "handle", .parent = bar->transform(), .size = {56.0f, 72.0f}, .colour = ui::WHITE});
  auto* slider = bar->AddComponent<platform::Slider>();
  slider->minValue = 0.0f;
  slider->maxValue = 100.0f;
  slider->wholeNumbers = true;
  slider->fillRect = fill->gameObject()->transform();
  slider->handleRect = handle->gameObject()->transform();
  // wholeNumbers keeps the value integral, so the cast drops nothing. The listener is added after
  // the range is set, so setting the range cannot store a volume.
  slider->onValueChanged.push_back([panel](float v) { panel->SetVolume(static_cast<int>(v)); });
  panel->sldVolume = slider;

  y -= 120.0f;
  label("lblOffset", "Audio offset", y);
  // The step buttons sit 150 either side of CONTROL_X and span -10 to 90 and 290 to 390, which
  // leaves 200 between them for the 190 wide offset text.
  const glm::vec2 stepSize{100.0f, 100.0f};
  ui::WideButton({.name = "btnOffsetDown",
                  .parent = card,
                  .sprite = "UI/button_red",
                  .caption = "-",
                  .position = {CONTROL_X - 150.0f, y},
                  .size = stepSize,
                  .onClick = [panel] {
                    // Steps from the stored offset, not from the caption: 0 becomes -5, and the
                    // next press makes it -10.
                    panel->SetOffset(StoredKeys::AudioOffsetMs(Store()) - SettingsPanel::OFFSET_STEP_MS);
                  }});
  panel->txtOffset = ui::Text({.name = "txtOffset",
                               .parent = card,
                               .position = {CONTROL_X, y},
                               .size = {190.0f, 90.0f},
                               .fontSize = 36.0f,
                               .colour = ui::LIGHT,
                               .bold = true});
  ui::WideButton({.name = "btnOffsetUp",
                  .parent = card,
                  .sprite = "UI/button_green",
                  .caption = "+",
                  .position = {CONTROL_X + 150.0f, y},
                  .size = stepSize,
                  .onClick = [panel] {
                    panel->SetOffset(StoredKeys::AudioOffsetMs(Store()) + SettingsPanel::OFFSET_STEP_MS);
                  }});

  y -= ROW;
  ui::WideButton({.name = "btnCalibrate",
                  .parent = card,
                  .sprite = "UI/button_green",
                  .caption = "Calibrate",
                  .position = {-120.0f, y},
                  .size = {420.0f, 116.0f},
                  .onClick = [panel] { panel->Calibrate(); }});
  platform::Image* dot = ui::Image({.name = "beatDot",
                                    .parent = card,
                                    .position = {220.0f, y},
                                    .size = {90.0f, 90.0f},
                                    .colour = {1.0f, 1.0f, 1.0f, 0.25f}});
  y -= 120.0f;
  platform::Text* status = ui::Text({.name = "txtCalibration",
                                     .parent = card,
                                     .text = "Tap any lane key, click or touch with the clicks",
                                     .position = {0.0f, y},
                                     .size = {780.0f, 110.0f},
                                     .fontSize = 38.0f,
                                     .colour = ui::LIGHT});
  platform::GameObject* track = platform::GameObject::Create("calibrationTrack", parts.root->transform());
  auto* view = parts.root->AddComponent<CalibrationView>();
  view->source = track->AddComponent<platform::AudioSource>();
  view->status = status;
  view->beatDot = dot;
  // An accepted result takes the same path as the step buttons, so it is clamped, stored and shown
  // at once.
  view->onAccepted = [panel](const CalibrationResult& r) { panel->SetOffset(r.offsetMs); };
  panel->calibration = view;

  // Decided once, while the panel is built: without a current engine, or with a backend that
  // cannot toggle, the row is left out. HasCurrent is asked first because the backend is reached
  // through Current.
  if (platform::Engine::HasCurrent() && platform::Engine::Current().backend().CanToggleFullscreen()) {
    y -= ROW;
    label("lblFullscreen", "Fullscreen", y);
    ui::WideButton({.name = "btnFullscreen",
                    .parent = card,
                    .sprite = "UI/button_green",
                    .caption = "Switch",
                    .position = {CONTROL_X, y},
                    .size = toggleSize,
                    .onClick = [] { platform::Engine::Current().backend().ToggleFullscreen(); }});
  }
  return parts.root;
}

}  // namespace hymnal
