#pragma once
// Streaming of long clips. A StreamCursor is one playing position in a streamed clip: its own
// decoder over the clip's shared open file, resampling to the mixer rate when the file's rate
// differs, and a ring of decoded frames (mono for a mono file, else stereo) that the streaming
// thread keeps ahead of the mixer. The mixer only reads the ring (single producer, single consumer, no locks).
#include "platform/audio/sound_file.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {
class AudioClip;
}

namespace platform::audio {

class StreamCursor {
 public:
  static constexpr int64_t RING_FRAMES = int64_t{1} << 15;  // 0.68 s at 48 kHz
  // Decoded on the caller's thread before the cursor is handed to the mixer, so a seek and
  // play in one frame sounds at once; 0.17 s at 48 kHz.
  static constexpr int64_t FIRST_BLOCK_FRAMES = 8192;

  // A decoder at startFrame (frames at mixerRate) with its first block decoded. Null (and a
  // log line) when the clip's bytes do not open.
  static std::shared_ptr<StreamCursor> Open(const AudioClip& clip, int mixerRate, int64_t startFrame, bool loop);
  ~StreamCursor();
  StreamCursor(const StreamCursor&) = delete;
  StreamCursor& operator=(const StreamCursor&) = delete;

  // Producer (the streaming thread; the opening thread before hand-over; a headless mixer
  // that finds the ring short): decodes until the ring holds maxFrames or the data ends. At the
  // end a looping cursor starts over at 0. Producers take turns through a lock, which the
  // device's audio thread never calls this and so never takes.
  void Fill(int64_t maxFrames = RING_FRAMES);

  // Consumer (the mixer): frames ready to read, from readIndex() on.
  int64_t Readable() const {
    return static_cast<int64_t>(write_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed));
  }
  uint64_t readIndex() const { return read_.load(std::memory_order_relaxed); }
  // Floats a frame in the ring: 1 or 2.
  int channels() const { return channels_; }
  // The frame at a ring index (readIndex() + k for k < Readable()).
  const float* FrameAt(uint64_t index) const {
    return ring_.data() + channels_ * static_cast<int64_t>(index & (RING_FRAMES - 1));
  }
  // Frames from `index` on that lie in one piece of the ring.
  int64_t ContiguousFrom(uint64_t index) const {
    return RING_FRAMES - static_cast<int64_t>(index & (RING_FRAMES - 1));
  }
  void Consume(int64_t frames) {
    read_.store(read_.load(std::memory_order_relaxed) + static_cast<uint64_t>(frames), std::memory_order_release);
  }
  // The decoder reached the end of a clip that does not loop; check before Readable().
  bool Ended() const { return end_.load(std::memory_order_acquire); }

  // Game thread: whether the decoder starts over at the end. Turned on after the decoder has
  // reached the end, it starts again from 0 behind what the ring still holds.
  void SetLoop(bool on);
  bool looping() const { return loop_.load(std::memory_order_relaxed); }

 private:
  StreamCursor() = default;
  // Decodes up to cap frames into out; fewer only at the end of the data.
  int64_t Produce(float* out, int64_t cap);
  bool Restart();

  std::mutex fillMutex_;
  std::string path_;
  SoundFile file_;
  std::unique_ptr<Resampler> resampler_;
  int channels_ = 2;
  std::vector<float> ring_;
  std::atomic<uint64_t> read_{0};
  std::atomic<uint64_t> write_{0};
  std::atomic<bool> end_{false};
  std::atomic<bool> loop_{false};
  // Producer scratch.
  std::vector<float> decoded_;  // ring frames at the mixer rate
  std::vector<float> input_;    // ring frames at the file rate, waiting for the resampler
  std::vector<float> scratch_;  // frames as stored in the file
  int64_t inputStart_ = 0;
  int64_t inputCount_ = 0;
  bool inputDone_ = false;
};

// The one thread that keeps every stream cursor of a mixer filled.
class Streamer {
 public:
  Streamer() = default;
  ~Streamer();
  Streamer(const Streamer&) = delete;
  Streamer& operator=(const Streamer&) = delete;

  void Add(std::shared_ptr<StreamCursor> cursor);
  void Remove(const StreamCursor* cursor);
  size_t size() const;

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<StreamCursor>> cursors_;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace platform::audio
