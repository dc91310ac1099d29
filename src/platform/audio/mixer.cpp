// The game thread's half of the mixer: voices handed out by slot and generation, requests
// queued as commands and published once a frame, stream decoders opened where the game asks
// for a position, and what the audio thread has let go of freed here.
#include "platform/audio/mixer.h"

#include "platform/audio/mixer_internal.h"
#include "platform/util/log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace platform {
namespace {

std::atomic<Mixer*> installed{nullptr};
std::atomic<int> renderingInstalled{0};

constexpr int ADVANCE_CHUNK_FRAMES = 4096;

// Compares sequence numbers across wrap-around: 0xFFFFFFFF is before 1, as the difference,
// 0xFFFFFFFE, is -2 when signed. Holds while the two are less than 2^31 apart.
bool Before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

float ClampVolume(float volume) {
  if (!(volume > 0.0f)) return 0.0f;  // NaN too
  return std::min(volume, 1.0f);
}

}  // namespace

Mixer& CurrentMixer() {
  if (Mixer* m = installed.load()) return *m;
  static Mixer spare(48000);
  return spare;
}

// Stores first, then waits: a render that counted itself before the store may hold the old mixer,
// and one that counts itself later loads the new one. Calling this from inside a render would wait
// on itself forever.
void SetCurrentMixer(Mixer* mixer) {
  installed.store(mixer);
  while (renderingInstalled.load() > 0) std::this_thread::yield();
}

void RenderCurrentMixer(float* out, int frames) {
  renderingInstalled.fetch_add(1);
  if (Mixer* m = installed.load()) {
    m->Render(out, frames);
  } else if (frames > 0) {
    std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(float));
  }
  renderingInstalled.fetch_sub(1);
}

Mixer::Mixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : 48000),
      advanceBuffer_(static_cast<size_t>(ADVANCE_CHUNK_FRAMES) * 2),
      audio_(std::make_unique<audio::MixerAudio>(sampleRate_)),
      game_(std::make_unique<audio::MixerGame>()),
      streamer_(std::make_unique<audio::Streamer>()) {
  // The constructing thread becomes the game thread, which Render compares against to tell a
  // headless pump from a device callback.
  game_->thread = std::this_thread::get_id();
  game_->pending.reserve(256);
  for (int slot = MAX_VOICES - 1; slot >= 0; --slot) game_->freeSlots.push_back(slot);
}

Mixer::~Mixer() {
  Mixer* self = this;
  // Uninstalls only if this mixer is the installed one; the call after the exchange is there to
  // wait for a render still using it.
  if (installed.compare_exchange_strong(self, nullptr)) SetCurrentMixer(nullptr);
}

int64_t Mixer::framesRendered() const { return audio_->framesRendered.load(); }
int64_t Mixer::underruns() const { return audio_->underruns.load(); }

void Mixer::SetMasterGain(float gain) {
  // NaN would pass through clamp, so anything not finite becomes full gain.
  audio_->masterGain.store(std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f, std::memory_order_relaxed);
}
float Mixer::masterGain() const { return audio_->masterGain.load(std::memory_order_relaxed); }

void Mixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  bool pumped = std::this_thread::get_id() == game_->thread;
  if (pumped) CommitFrame();
  audio_->Render(out, frames, pumped);
}

// Reclaim goes first so that freed slots skip Sync, and Sync runs before publishing because it may
// queue commands of its own, which then leave in this batch.
void Mixer::CommitFrame() {
  audio::MixerGame& g = *game_;
  Reclaim();
  for (int slot = 0; slot < MAX_VOICES; ++slot)
    if (g.voices[static_cast<size_t>(slot)].inUse) Sync(slot);

  if (!g.pending.empty()) {
    // The batch goes out whole or not at all, since a part could start sounds meant to go together
    // in different buffers. Commands that do not fit stay pending and openBatch stays the same, so
    // later ones join them.
    if (audio_->commands.Free() >= g.pending.size()) {
      for (audio::Command& c : g.pending) {
        c.batch = g.openBatch;
        audio_->commands.Push(c);
      }
      audio_->commands.Publish();
      g.pending.clear();
      ++g.openBatch;
      g.warnedFull = false;
    } else if (!g.warnedFull) {
      Log::Warn("audio", "the audio thread is behind; {} sound commands wait for a later frame", g.pending.size());
      g.warnedFull = true;
    }
  }

  // Something retired while batch 7 was open was replaced by a command in batch 7, so it can be
  // freed once appliedBatch is 7 or more.
  uint64_t done = audio_->appliedBatch.load(std::memory_order_acquire);
  std::erase_if(g.retired, [done](const audio::Retired& r) { return r.batch <= done; });
}

void Mixer::Advance(double seconds) {
  CommitFrame();
  int64_t frames = advanceCarry_.Take(seconds, sampleRate_);
  while (frames > 0) {
    // 10000 frames render as 4096, 4096 and 1808, to fit advanceBuffer_.
    int n = static_cast<int>(std::min<int64_t>(frames, ADVANCE_CHUNK_FRAMES));
    Render(advanceBuffer_.data(), n);
    frames -= n;
  }
}

// ---- Voices -----------------------------------------------------------------------------

audio::GameVoice* Mixer::Get(VoiceHandle voice) {
  return const_cast<audio::GameVoice*>(std::as_const(*this).Get(voice));
}

const audio::GameVoice* Mixer::Get(VoiceHandle voice) const {
  if (voice.slot < 0 || voice.slot >= MAX_VOICES) return nullptr;
  const audio::GameVoice& gv = game_->voices[static_cast<size_t>(voice.slot)];
  // A handle from slot 3's generation 5 fails once the slot is reused as generation 6. A one-shot,
  // releasing but not released, is still found until it ends.
  if (!gv.inUse || gv.released || gv.generation != voice.generation) return nullptr;
  if (audio_->reports[static_cast<size_t>(voice.slot)].freed.load(std::memory_order_acquire))
    return nullptr;  // a one-shot that has ended
  return &gv;
}

// seq numbers a slot's commands in order. Passing locates marks one that sets the position or
// playing state; until the audio thread reports that number applied, PositionFrames and PlayingNow
// answer with what the game asked for.
void Mixer::Send(int slot, audio::Command command, bool locates) {
  audio::GameVoice& gv = game_->voices[static_cast<size_t>(slot)];
  command.slot = static_cast<uint16_t>(slot);
  command.generation = gv.generation;
  command.seq = ++gv.sentSeq;
  if (locates) gv.locateSeq = command.seq;
  game_->pending.push_back(command);
}

void Mixer::Retire(std::shared_ptr<const AudioPcm> pcm, std::shared_ptr<audio::StreamCursor> cursor) {
  if (!pcm && !cursor) return;
  // The streaming thread gets no new pass over this cursor, but the audio thread may still be
  // reading the ring, so the object waits in retired.
  if (cursor) streamer_->Remove(cursor.get());
  game_->retired.push_back({game_->openBatch, std::move(pcm), std::move(cursor)});
}

int64_t Mixer::PositionFrames(int slot) const {
  const audio::GameVoice& gv = game_->voices[static_cast<size_t>(slot)];
  const audio::VoiceReport& r = audio_->reports[static_cast<size_t>(slot)];
  // With locateSeq 8, an appliedSeq of 7 means the report predates the request, so gv.position
  // answers; from 8 on the report does.
  if (Before(r.appliedSeq.load(std::memory_order_acquire), gv.locateSeq)) return gv.position;
  return r.position.load(std::memory_order_relaxed);
}

bool Mixer::PlayingNow(int slot) const {
  const audio::GameVoice& gv = game_->voices[static_cast<size_t>(slot)];
  const audio::VoiceReport& r = audio_->reports[static_cast<size_t>(slot)];
  if (Before(r.appliedSeq.load(std::memory_order_acquire), gv.locateSeq)) return gv.playing;
  return r.playing.load(std::memory_order_relaxed);
}

// Play, Pause, Stop and SetTime run this before they send anything, because a new request would
// make a waiting end look stale and leave a spent decoder attached.
void Mixer::Sync(int slot) {
  audio::GameVoice& gv = game_->voices[static_cast<size_t>(slot)];
  const audio::VoiceReport& r = audio_->reports[static_cast<size_t>(slot)];
  uint32_t ends = r.ends.load(std::memory_order_acquire);
  if (ends == gv.seenEnds) return;
  gv.seenEnds = ends;
  // An end from before the game's latest request is stale: that request replaced it.
  if (Before(r.endSeq.load(std::memory_order_relaxed), gv.locateSeq)) return;
  gv.playing = false;
  gv.position = 0;
  if (gv.cursor && !gv.releasing) {
    // The decoder is spent; the next Play opens one at the start.
    audio::Command c{.type = audio::CommandType::Locate};
    c.setSource = true;
    c.position = 0;
    Send(slot, c, true);
    Retire(nullptr, std::move(gv.cursor));
    gv.cursor.reset();
  }
}

void Mixer::Reclaim() {
  audio::MixerGame& g = *game_;
  for (int slot = 0; slot < MAX_VOICES; ++slot) {
    audio::GameVoice& gv = g.voices[static_cast<size_t>(slot)];
    if (!gv.inUse || !gv.releasing) continue;
    if (!audio_->reports[static_cast<size_t>(slot)].freed.load(std::memory_order_acquire)) continue;
    // The audio thread drops whatever a freed voice's user still sends, so nothing it holds
    // can be read any more.
    if (gv.cursor) streamer_->Remove(gv.cursor.get());
    gv.cursor.reset();
    gv.pcm.reset();
    gv.clip.reset();
    gv.inUse = false;
    g.freeSlots.push_back(slot);
  }
}

VoiceHandle Mixer::AcquireVoice() {
  audio::MixerGame& g = *game_;
  if (g.freeSlots.empty()) Reclaim();
  if (g.freeSlots.empty()) {
    if (!g.warnedNoVoice) Log::Warn("audio", "all {} voices are in use; a sound is dropped", MAX_VOICES);
    g.warnedNoVoice = true;
    return {};
  }
  int slot = g.freeSlots.back();
  g.freeSlots.pop_back();
  audio::GameVoice& gv = g.voices[static_cast<size_t>(slot)];
  // Generation and sequence carry over the wipe below: the new generation makes old handles stale,
  // and a continuing sequence keeps comparisons with appliedSeq valid, which may still hold the
  // last user's number.
  uint32_t generation = gv.generation + 1;
  uint32_t sentSeq = gv.sentSeq;
  gv = audio::GameVoice{};
  gv.inUse = true;
  gv.generation = generation;
  gv.sentSeq = gv.locateSeq = sentSeq;
  audio::VoiceReport& r = audio_->reports[static_cast<size_t>(slot)];
  gv.seenEnds = r.ends.load(std::memory_order_acquire);
  r.freed.store(false, std::memory_order_release);
  return {slot, generation};
}

// Frees nothing itself: the Halt asks the audio thread to let go, and the slot, its samples and
// its cursor stay until Reclaim sees freed. The handle is cleared even when it was stale.
void Mixer::ReleaseVoice(VoiceHandle& voice) {
  if (audio::GameVoice* gv = Get(voice)) {
    audio::Command c{.type = audio::CommandType::Halt};
    c.rewind = true;
    c.release = true;
    Send(voice.slot, c, true);
    gv->releasing = gv->released = true;
    gv->playing = false;
  }
  voice = {};
}

bool Mixer::IsLive(VoiceHandle voice) const { return Get(voice) != nullptr; }

void Mixer::SetClip(VoiceHandle voice, std::shared_ptr<AudioClip> clip) {
  audio::GameVoice* gv = Get(voice);
  if (!gv) return;
  // The old samples outlive this call in retired, since commands carry them as raw pointers and
  // the audio thread may read them until the new source is applied.
  Retire(std::move(gv->pcm), std::move(gv->cursor));
  gv->pcm.reset();
  gv->cursor.reset();
  gv->clip = std::move(clip);
  gv->frames = 0;
  gv->position = 0;
  gv->playing = false;
  audio::Command c{.type = audio::CommandType::Locate};
  c.setSource = true;
  c.position = 0;
  // A streamed clip opens no decoder here, only its length is set; Play opens one at the position
  // it needs.
  if (gv->clip && gv->clip->streamed()) {
    gv->frames = gv->clip->FramesAt(sampleRate_);
  } else if (gv->clip) {
    gv->pcm = gv->clip->PcmAt(sampleRate_);
    if (gv->pcm) {
      gv->frames = gv->pcm->frames;
      c.source = {gv->pcm->samples.data(), gv->pcm->channels, gv->pcm->frames, nullptr};
    }
  }
  Send(voice.slot, c, true);
}

bool Mixer::OpenCursor(int slot, int64_t position) {
  audio::GameVoice& gv = game_->voices[static_cast<size_t>(slot)];
  auto cursor = audio::StreamCursor::Open(*gv.clip, sampleRate_, position, gv.loop);
  if (!cursor) return false;
  streamer_->Add(cursor);
  gv.cursor = std::move(cursor);
  return true;
}

void Mixer::Play(VoiceHandle voice) {
  audio::GameVoice* gv = Get(voice);
  if (!gv || !gv->clip) return;
  Sync(voice.slot);
  if (PlayingNow(voice.slot)) return;
  // Read before Send, which raises locateSeq and would make PositionFrames return the old
  // gv->position.
  int64_t position = PositionFrames(voice.slot);
  audio::Command c{.type = audio::CommandType::Locate};
  c.play = true;
  // A paused stream that kept its cursor goes on from its ring; a new one is opened only after a
  // stop, an end, a new clip or a seek while paused.
  if (gv->clip->streamed() && !gv->cursor) {
    if (!OpenCursor(voice.slot, position)) return;
    c.setSource = true;
    c.source = {nullptr, gv->cursor->channels(), gv->frames, gv->cursor.get()};
    c.position = position;
  } else if (!gv->clip->streamed() && !gv->pcm) {
    return;
  }
  Send(voice.slot, c, true);
  gv->playing = true;
  gv->position = position;
  ++voicesStarted_;
}

void Mixer::Pause(VoiceHandle voice) {
  audio::GameVoice* gv = Get(voice);
  if (!gv) return;
  Sync(voice.slot);
  if (!PlayingNow(voice.slot)) return;
  int64_t position = PositionFrames(voice.slot);
  Send(voice.slot, audio::Command{.type = audio::CommandType::Halt}, true);
  gv->playing = false;
  gv->position = position;
}

void Mixer::PauseAt(VoiceHandle voice, double seconds) {
  audio::GameVoice* gv = Get(voice);
  if (!gv || !gv->clip) return;
  audio::Command c{.type = audio::CommandType::PauseAt};
  const double end = static_cast<double>(gv->frames);
  // Rounded up to the first sample at or after the time: 24000.48 becomes 24001. NaN and
  // infinities of either sign mean the clip's end.
  const double at = std::isfinite(seconds) ? std::clamp(std::ceil(seconds * sampleRate_), 0.0, end) : end;
  c.pauseAt = static_cast<int64_t>(at);
  // Not a locate, so this request does not switch Time and IsPlaying away from the audio thread's
  // reports.
  Send(voice.slot, c, false);
}

void Mixer::Stop(VoiceHandle voice) {
  audio::GameVoice* gv = Get(voice);
  if (!gv) return;
  Sync(voice.slot);
  audio::Command halt{.type = audio::CommandType::Halt};
  halt.rewind = true;
  Send(voice.slot, halt, true);
  gv->playing = false;
  gv->position = 0;
  if (gv->cursor) {
    audio::Command c{.type = audio::CommandType::Locate};
    c.setSource = true;
    c.position = 0;
    Send(voice.slot, c, true);
    Retire(nullptr, std::move(gv->cursor));
    gv->cursor.reset();
  }
}

void Mixer::SetTime(VoiceHandle voice, double seconds) {
  audio::GameVoice* gv = Get(voice);
  if (!gv || !gv->clip) return;
  Sync(voice.slot);
  int64_t frames = std::isfinite(seconds) ? std::llround(seconds * sampleRate_) : 0;
  frames = std::clamp<int64_t>(frames, 0, gv->frames);
  bool playing = PlayingNow(voice.slot);
  audio::Command c{.type = audio::CommandType::Locate};
  c.position = frames;
  c.play = playing;
  if (gv->clip->streamed()) {
    // A new decoder at the new place; while paused it is opened by the next Play.
    Retire(nullptr, std::move(gv->cursor));
    gv->cursor.reset();
    c.setSource = true;
    // If no decoder can be opened, the voice keeps the new position but stops playing.
    if (playing && OpenCursor(voice.slot, frames)) {
      c.source = {nullptr, gv->cursor->channels(), gv->frames, gv->cursor.get()};
    } else {
      c.play = false;
    }
  }
  Send(voice.slot, c, true);
  gv->position = frames;
  gv->playing = c.play;
}

void Mixer::SetParams(VoiceHandle voice, float volume, bool mute, bool loop) {
  audio::GameVoice* gv = Get(voice);
  if (!gv) return;
  volume = ClampVolume(volume);
  if (volume == gv->volume && mute == gv->mute && loop == gv->loop) return;
  gv->volume = volume;
  gv->mute = mute;
  gv->loop = loop;
  // The cursor's producer needs the flag itself, as it decides at the data's end whether to start
  // over.
  if (gv->cursor) gv->cursor->SetLoop(loop);
  audio::Command c{.type = audio::CommandType::Params};
  c.volume = volume;
  c.mute = mute;
  c.loop = loop;
  // Params carries this flag each time, so a one-shot's volume change repeats it rather than
  // sending it as off.
  c.autoRelease = gv->releasing;
  Send(voice.slot, c, false);
}

double Mixer::Time(VoiceHandle voice) const {
  if (!Get(voice)) return 0.0;
  return static_cast<double>(PositionFrames(voice.slot)) / sampleRate_;
}

bool Mixer::IsPlaying(VoiceHandle voice) const { return Get(voice) != nullptr && PlayingNow(voice.slot); }

VoiceHandle Mixer::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume, bool mute) {
  if (!clip) return {};
  VoiceHandle voice = AcquireVoice();
  if (!voice.valid()) return {};
  audio::GameVoice& gv = game_->voices[static_cast<size_t>(voice.slot)];
  SetClip(voice, std::move(clip));
  gv.releasing = true;  // the audio thread frees it at the end
  gv.volume = ClampVolume(volume);
  gv.mute = mute;
  audio::Command c{.type = audio::CommandType::Params};
  c.volume = gv.volume;
  c.mute = mute;
  c.autoRelease = true;
  // Queued ahead of the Locate that Play sends, so the sound starts at its own volume.
  Send(voice.slot, c, false);
  Play(voice);
  // Play sends nothing when there are no samples or no decoder. No end would then come to free the
  // slot, so it is released by hand.
  if (!gv.playing) {
    VoiceHandle dead = voice;
    gv.releasing = false;
    ReleaseVoice(dead);
    return {};
  }
  return voice;
}

int Mixer::voicesInUse() const {
  int n = 0;
  for (int slot = 0; slot < MAX_VOICES; ++slot) {
    const audio::GameVoice& gv = game_->voices[static_cast<size_t>(slot)];
    bool freed = audio_->reports[static_cast<size_t>(slot)].freed.load(std::memory_order_acquire);
    // A voice the audio thread has freed is not counted even before Reclaim runs; one still fading
    // out is.
    n += gv.inUse && !(gv.releasing && freed) ? 1 : 0;
  }
  return n;
}

size_t Mixer::streamsOpen() const { return streamer_->size(); }

}  // namespace platform
