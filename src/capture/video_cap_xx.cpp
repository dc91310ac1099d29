/*
 * Drives a set of singing figures, each timed by its own audio source. Start picks the slot list
 * for the static crowd size, gathers one source per slot and starts LoadBfAndBgMusic, which
 * flattens the opponent sections into listNotes, places the figures and cues the clip. Update then
 * compares each source's time with that copy's next note and plays the matching pose. Slots,
 * sources, figures and note indexes share the copy number as their index, so they must stay in
 * step. Changing the mod or the size goes through a scene reload, which runs this sequence again.
 */
#include "capture/video_cap_xx.h"

#include "capture/capture_rules.h"
#include "charts/song_reader.h"
#include "config/game_config.h"
#include "platform/ads/ad_mediation.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/resources/resources.h"
#include "platform/resources/template.h"
#include "platform/util/random.h"
#include "shell/scene_loader.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hymnal {

using platform::Key;
using platform::Input::GetKeyDown;

std::vector<platform::Transform*>* VideoCapXX::SlotList(int size) {
  switch (CaptureRules::CrowdListIndex(size)) {
    case 0: return &listx1;
    case 1: return &listx2;
    case 2: return &listx5;
    case 3: return &listx20;
    case 4: return &listx100;
    default: return nullptr;
  }
}

void VideoCapXX::Start() {
  if (SceneLoader* loader = SceneLoader::instance()) loader->UnLoad();
  platform::AdMediation::Current().HideBanner();  // the recording shows the scene alone
  autoPlay = false;
  songName = GameConfig::SelectedModKey();
  listNotes.clear();
  listAnim.clear();
  listNoteIdx.clear();
  // A size without a list gives null, and the copy of the list is then empty.
  std::vector<platform::Transform*>* slots = SlotList(number);
  listChar = slots ? *slots : std::vector<platform::Transform*>();
  sources_.clear();
  const float volume = CaptureRules::CrowdVolume(number);
  for (platform::Transform* slot : listChar) {
    auto* source = slot->gameObject()->GetComponent<platform::AudioSource>();
    if (source) source->SetVolume(volume);
    // A missing source is stored as null too, so that sources_[i] still belongs to listChar[i];
    // the loops that use it check for null.
    sources_.push_back(source);
  }
  StartRoutine(LoadBfAndBgMusic());
}

platform::Routine VideoCapXX::LoadBfAndBgMusic() {
  using platform::Resources;
  const int mod = GameConfig::SelectingModId;
  const std::string chartPath = CaptureRules::CrowdChartPath(mod, songName);
  // A missing file or a chart that does not read leaves song untouched, so both end at the
  // dadNotes check below.
  if (std::shared_ptr<const std::string> text = Resources::Get().LoadText(chartPath)) {
    if (std::optional<Song> read = SongReader::ReadText(*text, songName, chartPath)) song = std::move(*read);
  }
  // Without an opponent section the crowd stays empty.
  if (song.dadNotes.empty()) co_return;

  // Sections are joined in their stored order. Update walks the result with one index per copy, so
  // a note is reached only after all those before it.
  for (const Section& section : song.dadNotes) listNotes.insert(listNotes.end(), section.begin(), section.end());
  // The front() below needs at least one note.
  if (listNotes.empty()) co_return;
  listNoteIdx.assign(static_cast<size_t>(number), 0);

  const int copies = std::min(number, static_cast<int>(listChar.size()));
  const std::string& character = GameConfig::SelectedDadChar();
  if (auto figure = Resources::Get().LoadTemplate(CaptureRules::CrowdCharacterTemplate(character))) {
    for (int i = 0; i < copies; ++i) {
      platform::GameObject* copy = platform::Instantiate(*figure, listChar[static_cast<size_t>(i)]);
      listAnim.push_back(CaptureRules::FigureAnimator(copy, songName));
    }
  }

  // One clip for the whole crowd: the resources cache it by path, and its decoded audio is
  // shared by every source playing it, each at its own position.
  const float t0 = listNotes.front().time;
  std::shared_ptr<platform::AudioClip> clip =
      Resources::Get().LoadAudio(CaptureRules::CrowdClipPath(mod, songName));
  const float lead = CaptureRules::MaxStartLead(t0);
  for (int i = 0; i < copies; ++i) {
    platform::AudioSource* source = sources_[static_cast<size_t>(i)];
    if (!source) continue;
    source->SetClip(clip);
    source->Pause();
    // With t0 at 3 s and a lead of 1 s, a copy starts somewhere from 2 s to 3 s into the clip.
    source->SetTime(t0 - platform::Random::Range(0.0f, lead));
  }
  // Set last: the early returns above leave it false, and Update then skips the note loop.
  loaded = true;
}

platform::AudioSource* VideoCapXX::SourceOf(int i) const {
  return i >= 0 && i < static_cast<int>(sources_.size()) ? sources_[static_cast<size_t>(i)] : nullptr;
}

// The rebuilt scene's Start reads number and the selected mod afresh, so callers change those
// first.
void VideoCapXX::Reload() { platform::SceneManager::LoadScene(platform::SceneManager::ActiveSceneName()); }

void VideoCapXX::Update() {
  if (GetKeyDown(Key::K)) {
    GameConfig::Prev();
    Reload();
  }
  if (GetKeyDown(Key::L)) {
    GameConfig::Next();
    Reload();
  }
  if (GetKeyDown(Key::X)) {
    number = CaptureRules::NextCrowdSize(number);
    Reload();
  }

  // After X, number may already be larger than the lists built for the old size. Going from 5 to
  // 20, listChar still holds 5 slots, and the loop below would index past sources_.
  if (static_cast<int>(listChar.size()) < number) return;

  if (loaded) {
    const int notes = static_cast<int>(listNotes.size());
    for (int i = 0; i < number; ++i) {
      int& next = listNoteIdx[static_cast<size_t>(i)];
      platform::AudioSource* source = sources_[static_cast<size_t>(i)];
      // A copy strikes at most one note per frame; if several are due, the rest follow on later
      // frames.
      if (next >= notes || !source || source->time() < listNotes[static_cast<size_t>(next)].time) continue;
      // A figure can be absent when its template did not load; the note index still advances.
      if (i < static_cast<int>(listAnim.size()) && listAnim[static_cast<size_t>(i)])
        listAnim[static_cast<size_t>(i)]->Play(std::to_string(listNotes[static_cast<size_t>(next)].direct));
      ++next;
    }
  }

  if (GetKeyDown(Key::Space)) {
    if (autoPlay)
      OnPauseClick();
    else
      OnAutoPlayClick();
  }
}

void VideoCapXX::OnAutoPlayClick() {
  autoPlay = true;
  for (int i = 0; i < std::min(number, static_cast<int>(sources_.size())); ++i)
    if (platform::AudioSource* source = sources_[static_cast<size_t>(i)]) source->Play();
}

void VideoCapXX::OnPauseClick() {
  autoPlay = false;
  for (int i = 0; i < std::min(number, static_cast<int>(sources_.size())); ++i)
    if (platform::AudioSource* source = sources_[static_cast<size_t>(i)]) source->Stop();
  for (platform::Animator* anim : listAnim)
    if (anim) anim->Play("idle");
}

std::string VideoCapXX::DumpState() const {
  nlohmann::ordered_json j;
  j["number"] = number;
  j["songName"] = songName;
  j["notes"] = listNotes.size();
  // Counts the animators gathered, so it stays 0 when the figure's template did not load, whatever
  // number says.
  j["copies"] = listAnim.size();
  j["autoPlay"] = autoPlay;
  j["loaded"] = loaded;
  return j.dump();
}

}  // namespace hymnal
