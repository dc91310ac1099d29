/*
 * Turns a sound file or raw samples into a clip that is either resident or streamed. Load opens
 * the file, records its format and then branches on length: long files keep their bytes and a page
 * decoder, short ones are decoded whole, cut to two channels and resampled to DECODE_RATE.
 * Failures are logged and give null, so a caller of Load gets a filled clip or none. Playback at
 * another rate goes through PcmAt, which caches one further resampled copy.
 */
#include "platform/audio/audio_clip.h"

#include "platform/audio/audio_stream.h"
#include "platform/util/log.h"

#include <cmath>

namespace platform {
namespace {

// Keeps mono as it is, takes the first two channels of anything wider.
std::vector<float> ToMonoOrStereo(std::vector<float> in, int channels, int64_t frames) {
  if (channels <= 2) return in;
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  for (int64_t i = 0; i < frames; ++i) {
    // With 6 channels, frame 2 reads samples 12 and 13 and writes them to 4 and 5.
    out[static_cast<size_t>(2 * i)] = in[static_cast<size_t>(i * channels)];
    out[static_cast<size_t>(2 * i + 1)] = in[static_cast<size_t>(i * channels + 1)];
  }
  return out;
}

// Resamples only when the rates differ. The frame count comes from the samples that result, so a
// resampler that returns nothing shows up as 0 frames, which Load checks for.
std::shared_ptr<const AudioPcm> MakePcm(std::vector<float> samples, int channels, int rate, int targetRate) {
  auto pcm = std::make_shared<AudioPcm>();
  pcm->channels = channels;
  pcm->sampleRate = targetRate;
  pcm->samples = rate == targetRate ? std::move(samples) : audio::ResampleAll(samples, channels, rate, targetRate);
  pcm->frames = static_cast<int64_t>(pcm->samples.size()) / channels;
  return pcm;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& filePath, const std::string& name) {
  std::string error;
  audio::FileBytes bytes = audio::FileData::Open(filePath, error);
  if (!bytes) {
    Log::Error("audio", "{} {}", filePath, error);  // as "music.ogg is a folder"
    return nullptr;
  }
  audio::SoundFile file;
  if (!file.Open(bytes, error)) {
    Log::Error("audio", "{}: not a sound file libsndfile can read: {}", filePath, error);
    return nullptr;
  }
  if (file.frames() <= 0) {
    Log::Error("audio", "{}: holds no audio frames", filePath);
    return nullptr;
  }

  // The constructor is private, which rules out make_shared.
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = name;
  clip->path_ = filePath;
  clip->channels_ = file.channels();
  clip->sampleRate_ = file.sampleRate();
  clip->frames_ = file.frames();

  // length() works from frames_ and sampleRate_, so both must be set by now. At 44100 Hz, 220500
  // frames are exactly 5 s and stream.
  if (clip->length() >= STREAM_MIN_SECONDS) {
    // Decode a first block now, so that a file that opens but does not decode is reported
    // here rather than by a silent source.
    constexpr int64_t PROBE_FRAMES = 1024;
    std::vector<float> probe(static_cast<size_t>(PROBE_FRAMES * file.channels()));
    if (file.Read(probe.data(), PROBE_FRAMES) <= 0) {
      Log::Error("audio", "{}: cannot decode the audio data", filePath);
      return nullptr;
    }
    clip->pages_ = audio::DecodedPages::Open(bytes, error);
    if (!clip->pages_) {
      Log::Error("audio", "{}: cannot open for streaming: {}", filePath, error);
      return nullptr;
    }
    // Moved only after the pages have been opened from it. A non-null bytes_ is what makes
    // streamed() true, and pcm_ stays null on this path.
    clip->bytes_ = std::move(bytes);
    return clip;
  }

  std::vector<float> samples(static_cast<size_t>(file.frames() * file.channels()));
  int64_t got = file.Read(samples.data(), file.frames());
  if (got <= 0) {
    Log::Error("audio", "{}: cannot decode the audio data", filePath);
    return nullptr;
  }
  // A file can hold less audio than its header says. Both the buffer and frames_ are cut to what
  // was decoded, so length() does not count the missing tail.
  if (got < file.frames()) {
    Log::Warn("audio", "{}: audio data ends after {} of {} frames", filePath, got, file.frames());
    samples.resize(static_cast<size_t>(got * file.channels()));
    clip->frames_ = got;
  }
  // The samples have at most two channels, while channels_ keeps the file's own count.
  int channels = std::min(file.channels(), 2);
  clip->pcm_ =
      MakePcm(ToMonoOrStereo(std::move(samples), file.channels(), got), channels, file.sampleRate(), DECODE_RATE);
  if (clip->pcm_->frames == 0) {
    Log::Error("audio", "{}: cannot resample from {} Hz", filePath, file.sampleRate());
    return nullptr;
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::string& name, std::vector<float> samples,
                                                  int channels, int sampleRate) {
  if ((channels != 1 && channels != 2) || sampleRate <= 0 || samples.size() < size_t(channels)) {
    Log::Error("audio", "{}: samples need 1 or 2 channels, a rate and at least one frame", name);
    return nullptr;
  }
  // Drops an incomplete last frame: 5 stereo samples become 4. The check above ensures that at
  // least one frame is left.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = name;
  clip->channels_ = channels;
  clip->sampleRate_ = sampleRate;
  clip->frames_ = static_cast<int64_t>(samples.size()) / channels;
  clip->pcm_ = MakePcm(std::move(samples), channels, sampleRate, DECODE_RATE);
  return clip;
}

// pcm_ is not changed once the clip is built, so it is read without the lock. The lock is held
// while resampling, so callers asking for the same rate at once share one result. Only one extra
// rate is kept; asking for a third replaces it, and holders of the old samples keep them alive
// through their own pointer.
std::shared_ptr<const AudioPcm> AudioClip::PcmAt(int rate) const {
  if (!pcm_ || pcm_->sampleRate == rate) return pcm_;
  std::lock_guard lock(otherRateMutex_);
  if (!otherRate_ || otherRate_->sampleRate != rate)
    otherRate_ = MakePcm(pcm_->samples, pcm_->channels, pcm_->sampleRate, rate);
  return otherRate_;
}

int64_t AudioClip::FramesAt(int rate) const {
  if (sampleRate_ <= 0) return 0;
  // Multiplies in double before dividing, then rounds to nearest: 1000 frames at 44100 Hz become
  // 1088 at 48000 Hz.
  return static_cast<int64_t>(std::llround(double(frames_) * rate / sampleRate_));
}

}  // namespace platform
