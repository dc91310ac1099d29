/*
 * Turns a sound file on disk into float frames and converts frames between sample rates. Decoding
 * is pull-driven: a read on a SoundFile makes libsndfile call the lambdas it got at open, and
 * these fetch bytes from the FileData at that SoundFile's own position. Several SoundFiles can so
 * decode one FileData independently, but a single SoundFile must not be used by two threads at
 * once. Rate conversion works on plain buffers: Resampler carries filter state from block to
 * block, while ResampleAll converts a whole buffer in one call.
 */
#include "platform/audio/sound_file.h"

#include "platform/util/file_read.h"

#include <sndfile.h>
#include <soxr.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform::audio {

std::shared_ptr<const FileData> FileData::Open(const std::string& path, std::string& error) {
  FileRead verdict;
  size_t size = 0;
  const int fd = OpenRegularFile(path, MAX_BYTES, verdict, &size);
  if (fd < 0) {
    error = verdict.error;
    return nullptr;
  }
  std::shared_ptr<FileData> data(new FileData());
  data->fd_ = fd;
  data->size_ = static_cast<int64_t>(size);
  return data;
}

FileData::~FileData() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t FileData::Read(int64_t offset, void* out, int64_t n) const {
  int64_t done = 0;
  // pread may deliver fewer bytes than asked, so it is repeated until n bytes are in or the data
  // ends.
  while (done < n) {
    ssize_t got = ::pread(fd_, static_cast<char*>(out) + done, static_cast<size_t>(n - done),
                          static_cast<off_t>(offset + done));
    // A signal that arrives before any byte was read is no failure; the same range is asked for
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += got;
  }
  return done;
}

SoundFile::~SoundFile() {
  if (file_) sf_close(file_);
}

bool SoundFile::Open(FileBytes bytes, std::string& error) {
  // The old handle was given a pointer to cursor_, so it is closed before cursor_ gets new bytes.
  if (file_) {
    sf_close(file_);
    file_ = nullptr;
  }
  cursor_.bytes = std::move(bytes);
  cursor_.position = 0;
  if (!cursor_.bytes || cursor_.bytes->size() == 0) {
    error = "empty file";
    return false;
  }
  static SF_VIRTUAL_IO io = {
      [](void* user) -> sf_count_t { return static_cast<Cursor*>(user)->bytes->size(); },
      [](sf_count_t offset, int whence, void* user) -> sf_count_t {
        auto* c = static_cast<Cursor*>(user);
        int64_t size = c->bytes->size();
        int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? c->position : size;
        // Keeps the position within the data: in 1000 bytes, a seek to -1200 from the end lands on
        // 0.
        c->position = std::clamp<int64_t>(base + offset, 0, size);
        return c->position;
      },
      [](void* ptr, sf_count_t count, void* user) -> sf_count_t {
        auto* c = static_cast<Cursor*>(user);
        // Cuts the request to what is left: at position 900 of 1000, a count of 256 becomes 100.
        int64_t n = std::clamp<int64_t>(c->bytes->size() - c->position, 0, count);
        if (n > 0) n = c->bytes->Read(c->position, ptr, n);
        c->position += n;
        return n;
      },
      [](const void*, sf_count_t, void*) -> sf_count_t { return 0; },
      [](void* user) -> sf_count_t { return static_cast<Cursor*>(user)->position; },
  };
  SF_INFO info{};
  file_ = sf_open_virtual(&io, SFM_READ, &info, &cursor_);
  if (!file_) {
    // With no handle to ask, a null argument gets the reason for the failed open.
    error = sf_strerror(nullptr);
    return false;
  }
  if (info.channels <= 0 || info.samplerate <= 0) {
    error = "no audio channels or sample rate";
    sf_close(file_);
    file_ = nullptr;
    return false;
  }
  channels_ = info.channels;
  sampleRate_ = info.samplerate;
  // SF_COUNT_MAX stands for an unknown length, so a frames() of 0 does not prove that the file is
  // empty.
  frames_ = info.frames == SF_COUNT_MAX ? 0 : info.frames;
  return true;
}

bool SoundFile::Seek(int64_t frame) {
  if (!file_) return false;
  return sf_seek(file_, static_cast<sf_count_t>(frame), SEEK_SET) == frame;
}

int64_t SoundFile::Read(float* out, int64_t frames) {
  if (!file_ || frames <= 0) return 0;
  return sf_readf_float(file_, out, frames);
}

int64_t SoundFile::ReadStereo(float* out, int64_t frames, float* scratch) {
  if (!file_ || frames <= 0) return 0;
  // Stereo is decoded straight into out, leaving scratch untouched.
  if (channels_ == 2) return sf_readf_float(file_, out, frames);
  sf_count_t got = sf_readf_float(file_, scratch, frames);
  for (sf_count_t i = 0; i < got; ++i) {
    const float* frame = scratch + i * channels_;
    out[2 * i] = frame[0];
    out[2 * i + 1] = channels_ == 1 ? frame[0] : frame[1];
  }
  return got;
}

Resampler::Resampler(int inputRate, int outputRate, int channels) {
  ratio_ = static_cast<double>(outputRate) / inputRate;
  soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  soxr_error_t err = nullptr;
  soxr_ = soxr_create(inputRate, outputRate, static_cast<unsigned>(channels), &err, &io, &quality, nullptr);
  if (err) soxr_ = nullptr;
}

Resampler::~Resampler() {
  if (soxr_) soxr_delete(soxr_);
}

void Resampler::Clear() {
  if (soxr_) soxr_clear(soxr_);
}

int64_t Resampler::Process(const float* in, int64_t inFrames, int64_t& inUsed, float* out, int64_t outCapacity) {
  size_t used = 0, done = 0;
  inUsed = 0;
  if (!soxr_) return 0;
  // May stop with input left over once out is full, so the caller offers the rest again from
  // inUsed. It may also take input and write nothing while the filter fills.
  soxr_process(soxr_, in, static_cast<size_t>(inFrames), &used, out, static_cast<size_t>(outCapacity), &done);
  inUsed = static_cast<int64_t>(used);
  return static_cast<int64_t>(done);
}

std::vector<float> ResampleAll(const std::vector<float>& in, int channels, int inputRate, int outputRate) {
  size_t inFrames = in.size() / static_cast<size_t>(channels);
  // Rounds to the nearest frame: 1000 frames from 44100 to 48000 Hz are 1088.4, so 1088.
  auto outFrames = static_cast<size_t>(static_cast<double>(inFrames) * outputRate / inputRate + 0.5);
  // A clip shorter than one output frame (a few samples at a very high rate) gives nothing;
  // the resampler must not be handed an empty output.
  if (outFrames == 0) return {};
  std::vector<float> out(outFrames * static_cast<size_t>(channels));
  soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
  size_t done = 0;
  soxr_error_t err = soxr_oneshot(inputRate, outputRate, static_cast<unsigned>(channels), in.data(), inFrames,
                                  nullptr, out.data(), outFrames, &done, &io, &quality, nullptr);
  if (err) return {};
  // Drops the frames that were allocated but not written, which would otherwise play as silence at
  // the end.
  out.resize(done * static_cast<size_t>(channels));
  return out;
}

}  // namespace platform::audio
