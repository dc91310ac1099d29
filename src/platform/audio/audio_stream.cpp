/*
 * Turns a streamed clip's file data into frames in a cursor's ring. Streamer::Run copies its list
 * of cursors and calls Fill on each; Fill asks Produce for a block, and Produce reads through
 * DecodedPages::Read, with a resampler in between when the rates differ. Three locks split the
 * shared state: one for a clip's decoder and pages, one for a cursor's producer state, one for the
 * streamer's list. Fill holds the cursor's lock while Read takes the page lock, so page code must
 * not call back into a cursor. Run releases the list lock before it fills, so Add and Remove do
 * not wait for decoding.
 */
#include "platform/audio/audio_stream.h"

#include "platform/audio/audio_clip.h"
#include "platform/util/log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace platform::audio {
namespace {

constexpr int64_t BLOCK_FRAMES = 4096;  // decoded per step, at the mixer rate
constexpr auto STREAM_PERIOD = std::chrono::milliseconds(5);

}  // namespace

std::shared_ptr<DecodedPages> DecodedPages::Open(FileBytes bytes, std::string& error) {
  std::shared_ptr<DecodedPages> p(new DecodedPages());
  if (!p->file_.Open(std::move(bytes), error)) return nullptr;
  p->channels_ = p->file_.channels() == 1 ? 1 : 2;
  p->sampleRate_ = p->file_.sampleRate();
  p->frames_ = p->file_.frames();
  p->scratch_.resize(static_cast<size_t>(PAGE_FRAMES * p->file_.channels()));
  return p;
}

// Needs mutex_ held, as it moves the decoder and changes held_. The returned pointer shares
// ownership, so a page stays readable even if a later call evicts it.
DecodedPages::Page DecodedPages::Get(int64_t index) {
  const uint64_t use = ++uses_;
  for (Held& h : held_) {
    if (h.index != index) continue;
    h.lastUse = use;
    return h.samples;
  }
  const int64_t start = index * PAGE_FRAMES;
  if (start >= frames_) return nullptr;
  if (decoderAt_ != start) {
    if (!file_.Seek(start)) return nullptr;
    decoderAt_ = start;
  }
  const int64_t want = std::min(PAGE_FRAMES, frames_ - start);
  auto samples = std::make_shared<std::vector<float>>(static_cast<size_t>(want * channels_));
  const int64_t got = channels_ == 1 ? file_.Read(samples->data(), want)
                                     : file_.ReadStereo(samples->data(), want, scratch_.data());
  decoderAt_ += got;
  if (got <= 0) return nullptr;
  // Read works out a page's length from this size, so a short decode must shrink it, or the zeros
  // behind the data would play as audio.
  samples->resize(static_cast<size_t>(got * channels_));
  decoded_.fetch_add(1, std::memory_order_relaxed);
  Page page = std::move(samples);
  if (held_.size() < MAX_PAGES) {
    held_.push_back({index, page, use});
  } else {
    auto oldest = std::min_element(held_.begin(), held_.end(),
                                   [](const Held& a, const Held& b) { return a.lastUse < b.lastUse; });
    *oldest = {index, page, use};
  }
  return page;
}

int64_t DecodedPages::Read(int64_t from, float* out, int64_t count) {
  std::lock_guard lock(mutex_);
  int64_t total = 0;
  while (total < count && from + total < frames_) {
    // A read may span pages: 4096 frames from 5000 take 3192 from page 1 at offset 904, then 904
    // from page 2.
    const int64_t at = from + total;
    Page page = Get(at / PAGE_FRAMES);
    if (!page) break;
    const int64_t offset = at % PAGE_FRAMES;
    const int64_t inPage = static_cast<int64_t>(page->size()) / channels_ - offset;
    if (inPage <= 0) break;  // a short page: the data ended early
    const int64_t n = std::min(count - total, inPage);
    std::memcpy(out + channels_ * total, page->data() + channels_ * offset,
                static_cast<size_t>(n * channels_) * sizeof(float));
    total += n;
  }
  return total;
}

std::shared_ptr<StreamCursor> StreamCursor::Open(const AudioClip& clip, int mixerRate, int64_t startFrame,
                                                 bool loop) {
  std::shared_ptr<StreamCursor> c(new StreamCursor());
  c->path_ = clip.path();
  c->pages_ = clip.pages();
  if (!c->pages_) {
    Log::Error("audio", "{}: cannot open for streaming", clip.path());
    return nullptr;
  }
  c->loop_.store(loop);
  const int channels = c->channels_ = c->pages_->channels();
  c->ring_.assign(static_cast<size_t>(RING_FRAMES * channels), 0.0f);
  c->decoded_.resize(static_cast<size_t>(BLOCK_FRAMES * channels));
  int fileRate = c->pages_->sampleRate();
  int64_t inputBlock = BLOCK_FRAMES;
  if (fileRate != mixerRate) {
    c->resampler_ = std::make_unique<Resampler>(fileRate, mixerRate, channels);
    if (!c->resampler_->ok()) {
      Log::Error("audio", "{}: cannot resample from {} Hz", clip.path(), fileRate);
      return nullptr;
    }
    inputBlock = static_cast<int64_t>(std::ceil(BLOCK_FRAMES / c->resampler_->ratio()));
    c->input_.resize(static_cast<size_t>(inputBlock * channels));
  }

  // startFrame counts mixer frames: one second into a 44100 Hz file under a 48000 Hz mixer is
  // frame 48000 there and 44100 here.
  int64_t fileFrame = static_cast<int64_t>(std::llround(double(startFrame) * fileRate / mixerRate));
  const int64_t fileFrames = c->pages_->frames();
  // Starting at or past the end without looping gives a valid cursor that has already ended, with
  // an empty ring, rather than null, which means failure.
  if (fileFrame >= fileFrames && !loop) {
    c->end_.store(true);
    return c;
  }
  if (fileFrame >= fileFrames) fileFrame %= fileFrames;
  c->fileAt_ = fileFrame;
  c->Fill(FIRST_BLOCK_FRAMES);
  return c;
}

StreamCursor::~StreamCursor() = default;

int64_t StreamCursor::Produce(float* out, int64_t cap) {
  auto read = [this](float* to, int64_t frames) {
    const int64_t got = pages_->Read(fileAt_, to, frames);
    fileAt_ += got;
    return got;
  };
  if (!resampler_) return read(out, cap);
  int64_t total = 0;
  const int ch = channels_;
  int64_t inputBlock = static_cast<int64_t>(input_.size()) / ch;
  while (total < cap) {
    // New input is read only once the last block is used up, since the resampler may stop partway
    // when out is full. A read of nothing switches to passing null input, which drains what the
    // resampler still holds.
    if (inputCount_ == 0 && !inputDone_) {
      inputStart_ = 0;
      inputCount_ = read(input_.data(), inputBlock);
      if (inputCount_ == 0) inputDone_ = true;
    }
    int64_t used = 0;
    int64_t got = inputDone_ ? resampler_->Process(nullptr, 0, used, out + ch * total, cap - total)
                             : resampler_->Process(input_.data() + ch * inputStart_, inputCount_, used,
                                                   out + ch * total, cap - total);
    inputStart_ += used;
    inputCount_ -= used;
    total += got;
    if (inputDone_ && got == 0) break;  // drained
  }
  return total;
}

bool StreamCursor::Restart() {
  fileAt_ = 0;
  if (resampler_) resampler_->Clear();
  inputStart_ = inputCount_ = 0;
  inputDone_ = false;
  return true;
}

void StreamCursor::Fill(int64_t maxFrames) {
  // Asking for more than the ring holds would overwrite frames the mixer has not read.
  maxFrames = std::min(maxFrames, RING_FRAMES);
  bool justRestarted = false;
  for (;;) {
    // The lock is taken a block at a time, so the game thread topping up a short buffer waits
    // at most one block's decode for the streaming thread, not a whole ring's.
    std::lock_guard lock(fillMutex_);
    if (end_.load(std::memory_order_relaxed)) return;
    uint64_t write = write_.load(std::memory_order_relaxed);
    // The acquire pairs with the release in Consume: the mixer is done with frames before their
    // space is written again. The indices only grow and are masked on use, so their difference is
    // the fill level.
    int64_t held = static_cast<int64_t>(write - read_.load(std::memory_order_acquire));
    int64_t room = maxFrames - held;
    if (room <= 0) return;
    int64_t want = std::min(room, BLOCK_FRAMES);
    int64_t got = Produce(decoded_.data(), want);
    // Copy into the ring in at most two pieces.
    int64_t first = std::min(got, ContiguousFrom(write));
    const auto ch = static_cast<size_t>(channels_);
    // Writing 4096 frames at index 32000 puts 768 up to the ring's end and the other 3328 at its
    // start.
    std::memcpy(ring_.data() + ch * (write & (RING_FRAMES - 1)), decoded_.data(),
                static_cast<size_t>(first) * ch * sizeof(float));
    if (got > first)
      std::memcpy(ring_.data(), decoded_.data() + ch * static_cast<size_t>(first),
                  static_cast<size_t>(got - first) * ch * sizeof(float));
    write_.store(write + static_cast<uint64_t>(got), std::memory_order_release);
    if (got < want) {
      // End of the data: a looping cursor starts over, unless the file gave nothing since
      // the last start (it would spin).
      bool empty = justRestarted && got == 0;
      if (loop_.load(std::memory_order_relaxed) && !empty && Restart()) {
        justRestarted = true;
        continue;
      }
      // Set after write_, so a reader that sees the end and then asks Readable() gets the last
      // frames too.
      end_.store(true, std::memory_order_release);
      return;
    }
    justRestarted = false;
  }
}

void StreamCursor::SetLoop(bool on) {
  loop_.store(on, std::memory_order_relaxed);
  if (!on || !end_.load(std::memory_order_acquire)) return;
  std::lock_guard lock(fillMutex_);
  if (end_.load(std::memory_order_relaxed) && Restart()) end_.store(false, std::memory_order_release);
}

Streamer::~Streamer() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Streamer::Add(std::shared_ptr<StreamCursor> cursor) {
  {
    std::lock_guard lock(mutex_);
    cursors_.push_back(std::move(cursor));
    // Started by the first Add, so a mixer that streams nothing has no thread; checked under the
    // lock, so two Adds cannot start two.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_all();
}

void Streamer::Remove(const StreamCursor* cursor) {
  // Only the list's reference goes: a pass already under way may still fill the cursor from its
  // own copy.
  std::lock_guard lock(mutex_);
  std::erase_if(cursors_, [cursor](const auto& c) { return c.get() == cursor; });
}

size_t Streamer::size() const {
  std::lock_guard lock(mutex_);
  return cursors_.size();
}

void Streamer::Run() {
  std::vector<std::shared_ptr<StreamCursor>> work;
  std::unique_lock lock(mutex_);
  while (!quit_) {
    work = cursors_;
    lock.unlock();
    for (auto& cursor : work) cursor->Fill();
    work.clear();  // cursors removed meanwhile are freed here, off the mixer's thread
    lock.lock();
    // No predicate is needed, as an early wake just runs another pass; quit_ is checked first so
    // shutdown does not sleep out the period.
    if (!quit_) wake_.wait_for(lock, STREAM_PERIOD);
  }
}

}  // namespace platform::audio
