#pragma once
// A video file written while the game runs: each frame's picture (straight RGBA8) and its audio
// (interleaved stereo float) go down two pipes to an ffmpeg process, which encodes and muxes
// them. The containers are ones a cut file still plays from: fragmented MP4 with a keyframe
// every second, or Matroska (.mkv, .webm).
//
// The game thread only copies (or swaps) each picture into a small ring and goes on to the next
// frame; a converter thread turns them into yuv420p and a writer thread feeds them and the audio
// down both pipes as fast as ffmpeg takes them. No frame is dropped or reordered: the game waits
// when the ring is full.
#include <glm/glm.hpp>

#include <sys/types.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

struct RecordSettings {
  std::string path;             // .mp4 (H.264/AAC), .mkv (H.264/AAC) or .webm (VP9/Opus)
  glm::ivec2 size{1080, 1920};  // of the video, pixels; the pictures are scaled to it
  int fps = 0;                  // 0: the scene's target rate when the recording starts
  double plannedSeconds = 0.0;  // the run's length when known, for the time left; 0: unknown
  // How H.264 is made. The defaults are what a recording uses; benchmarks set the others to
  // compare against them. The fastest preset leaves the most cores to the drawing; at crf 20 its
  // pictures are still clean (about 60 dB PSNR on battle frames), only the file is larger.
  std::string x264Preset = "ultrafast";
  bool convertHere = true;  // yuv420p made on a thread of ours; false: RGBA down the pipe, ffmpeg converts
};

// Where a recording's time went, seconds, for benchmarks.
struct RecordStats {
  double gameWaited = 0.0;    // the game thread blocked: the ring full or a second of audio queued
  double handOver = 0.0;      // the game thread copying (or swapping) pictures into the ring
  double converted = 0.0;     // the converter thread converting to yuv420p
  double writerWaited = 0.0;  // the writer blocked on full pipes: ffmpeg busy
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
  // Safe to read while recording; complete after Finish.
  RecordStats stats() const;

  // One video frame: inputSize.x * inputSize.y * 4 bytes, copied. Waits while the ring of
  // pictures ffmpeg has still to take is full.
  void AddFrame(const uint8_t* rgba);
  // The same without the copy: rgba (of that size; another is ignored) goes into the ring and
  // comes back as a free buffer of the same size holding an older picture.
  void AddFrame(std::vector<uint8_t>& rgba);
  // Audio frames of two floats, copied; waits while a second of them is queued.
  void AddAudio(const float* samples, int frames);
  // Sends what is left, closes the pipes and waits for ffmpeg; false when anything failed.
  // Called by the destructor if not before.
  bool Finish();

 private:
  void Put(const std::function<void(std::vector<uint8_t>& slot)>& fill);
  void Convert();
  void Write();
  // From either thread: the first reason is kept, and the game thread logs it.
  void Fail(const std::string& why);
  void ReportFailure();
  void Wake();
  void ShowProgress(bool last);

  RecordSettings settings_;
  glm::ivec2 input_{0};
  int fps_ = 0;
  int sampleRate_ = 0;
  bool convert_ = false;
  size_t pictureBytes_ = 0;  // of one handed-over RGBA picture
  pid_t pid_ = -1;
  int videoFd_ = -1, audioFd_ = -1;  // written and closed by the writer thread
  int wakeFd_ = -1;                  // an eventfd: new input, or Finish
  std::thread writer_, converter_;

  mutable std::mutex mutex_;
  std::condition_variable room_;            // the game waits here for the writer to take something
  std::condition_variable toConvert_;       // the converter waits here for a picture
  std::vector<std::vector<uint8_t>> ring_;  // pictures handed over, the oldest at ringFirst_
  std::vector<std::vector<uint8_t>> yuv_;   // each slot's picture converted, when converting
  size_t ringFirst_ = 0, ringCount_ = 0;
  size_t converted_ = 0;          // of the ringCount_ pictures from ringFirst_, those converted
  bool stopping_ = false;         // the converter ends
  std::vector<uint8_t> audioIn_;  // audio bytes handed over, not yet taken by the writer
  bool closing_ = false;          // Finish: nothing more comes
  std::string failure_;
  RecordStats stats_;
  std::atomic<bool> failed_{false};

  int64_t frames_ = 0;
  bool reported_ = false;
  bool finished_ = false;
  bool terminal_ = false;
  std::chrono::steady_clock::time_point startWall_, lastShown_;
};

}  // namespace platform
