#pragma once
// Streaming of long clips. A clip's DecodedPages is its one decoder and a small cache of what it
// decoded; a StreamCursor is one playing position in the clip: it copies from those pages,
// resamples to the mixer rate when the file's rate differs, and keeps a ring of frames (mono
// for a mono file, else stereo) ahead of the mixer, filled by the streaming thread. The mixer
// only reads the ring (single producer, single consumer, no locks). Many sources playing one
// clip at nearby places (a crowd singing one song) decode each page once between them.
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

// The decoded audio of one streamed clip in pages of PAGE_FRAMES file frames, the most recently
// used MAX_PAGES kept. Any producer thread may read; they take turns through a lock (the
// device's audio thread never reads here).
class DecodedPages {
 public:
  static constexpr int64_t PAGE_FRAMES = 4096;  // file frames a page; 85 ms at 48 kHz
  static constexpr size_t MAX_PAGES = 48;       // 4 s at 48 kHz, 1.5 MB of stereo floats

  // Null, with the reason in error, when the bytes do not open as a sound file.
  static std::shared_ptr<DecodedPages> Open(FileBytes bytes, std::string& error);

  int channels() const { return channels_; }  // 1, or 2 for anything wider
  int sampleRate() const { return sampleRate_; }
  int64_t frames() const { return frames_; }

  // Copies up to `count` frames from file frame `from` on into out (channels() floats a
  // frame); fewer only at the end of the data or on a decoding error.
  int64_t Read(int64_t from, float* out, int64_t count);
  // Pages decoded since the clip was opened, evicted ones decoded again included.
  int64_t pagesDecoded() const { return decoded_.load(std::memory_order_relaxed); }

 private:
  using Page = std::shared_ptr<const std::vector<float>>;
  DecodedPages() = default;
  // The page at `index`, decoded if it is not held; null past the end or when it cannot be read.
  Page Get(int64_t index);

  std::mutex mutex_;
  SoundFile file_;
  std::vector<float> scratch_;  // a page as stored in the file
  int64_t decoderAt_ = 0;       // file frame the decoder reads next
  int channels_ = 2;
  int sampleRate_ = 0;
  int64_t frames_ = 0;
  struct Held {
    int64_t index;
    Page samples;
    uint64_t lastUse;
  };
  std::vector<Held> held_;
  uint64_t uses_ = 0;
  std::atomic<int64_t> decoded_{0};
};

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
  std::shared_ptr<DecodedPages> pages_;
  int64_t fileAt_ = 0;  // file frame read next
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
