#pragma once
// A video file written while the game runs: each frame's picture (straight RGBA8) and its audio
// (interleaved stereo float) go down two pipes to an ffmpeg process, which encodes and muxes
// them. The containers are ones a cut file still plays from: fragmented MP4 with a keyframe
// every second, or Matroska (.mkv, .webm).
#include <glm/glm.hpp>

#include <sys/types.h>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

struct RecordSettings {
  std::string path;             // .mp4 (H.264/AAC), .mkv (H.264/AAC) or .webm (VP9/Opus)
  glm::ivec2 size{1080, 1920};  // of the video, pixels; the pictures are scaled to it
  int fps = 0;                  // 0: the scene's target rate when the recording starts
  double plannedSeconds = 0.0;  // the run's length when known, for the time left; 0: unknown
};

// Whether path names a video this recorder writes (by its extension, any case).
bool IsVideoPath(const std::string& path);
// Before a run: the extension is one of the above, ffmpeg is on PATH and the file can be
// written. False with one line of reason in *error.
bool CheckVideoTarget(const std::string& path, std::string* error);

class VideoRecorder {
 public:
  explicit VideoRecorder(RecordSettings settings);
  ~VideoRecorder();
  VideoRecorder(const VideoRecorder&) = delete;
  VideoRecorder& operator=(const VideoRecorder&) = delete;

  // Starts ffmpeg for pictures of inputSize at fps frames per second and stereo audio at
  // sampleRate. False with the reason in *error.
  bool Start(glm::ivec2 inputSize, int fps, int sampleRate, std::string* error);
  bool started() const { return pid_ > 0; }
  bool failed() const { return failed_; }
  int fps() const { return fps_; }
  glm::ivec2 inputSize() const { return input_; }
  int64_t framesWritten() const { return frames_; }

  // One video frame: inputSize.x * inputSize.y * 4 bytes, copied. Waits while ffmpeg has a few
  // frames still to take.
  void AddFrame(const uint8_t* rgba);
  // Audio frames of two floats; kept while ffmpeg is busy, up to a second of them.
  void AddAudio(const float* samples, int frames);
  // Sends what is left, closes the pipes and waits for ffmpeg; false when anything failed.
  // Called by the destructor if not before.
  bool Finish();

 private:
  // Writes pending data until at most maxFrames video frames and maxAudio audio bytes remain.
  void Drain(size_t maxFrames, size_t maxAudio);
  void Fail(const std::string& why);
  void ShowProgress(bool last);

  RecordSettings settings_;
  glm::ivec2 input_{0};
  int fps_ = 0;
  int sampleRate_ = 0;
  pid_t pid_ = -1;
  int videoFd_ = -1, audioFd_ = -1;
  std::deque<std::vector<uint8_t>> video_;  // frames to write; the first from videoSent_ on
  size_t videoSent_ = 0;
  std::vector<std::vector<uint8_t>> spare_;  // written frames' buffers, for the next ones
  std::vector<uint8_t> audio_;               // pending audio bytes from audioSent_ on
  size_t audioSent_ = 0;
  int64_t frames_ = 0;
  bool failed_ = false;
  bool finished_ = false;
  bool terminal_ = false;
  std::chrono::steady_clock::time_point startWall_, lastShown_;
};

}  // namespace platform
