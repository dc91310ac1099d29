#include "platform/backend/recorder/video_recorder.h"

#include "platform/backend/recorder/yuv420.h"
#include "platform/util/log.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

extern char** environ;

#ifdef __EMSCRIPTEN__
// The browser build keeps the recorder's interface but never starts ffmpeg (see Start): what
// only the start of ffmpeg uses goes unused there.
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wunused-const-variable"
#endif

namespace platform {
namespace {

enum class Container { None, Mp4, Matroska, WebM };

// The child's descriptors the two inputs arrive on.
constexpr int CHILD_VIDEO_FD = 3, CHILD_AUDIO_FD = 4;
// Pipe descriptors are moved at least this high, so placing them on 3 and 4 in the child never
// maps one onto itself (which would leave it closed on exec) or onto the other.
constexpr int FIRST_HIGH_FD = 10;
// Asked of the kernel for each pipe; it grants at most /proc/sys/fs/pipe-max-size (1 MiB unless
// raised) to a process without CAP_SYS_RESOURCE.
constexpr int PIPE_BYTES = 1 << 20;
// Pictures handed over and not yet sent: enough to ride out a slow encoder frame (a keyframe)
// without the game waiting, few enough to keep memory down (11 MiB a slot at 1080x1920: the
// picture and its yuv420p).
constexpr size_t RING_FRAMES = 4;
// Audio queued for the writer before the game waits.
constexpr double AUDIO_BACKLOG_SECONDS = 1.0;
// How often the progress shows: in place on a terminal, as lines in a log; seconds.
constexpr double TERMINAL_PERIOD = 0.25, LINE_PERIOD = 5.0;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

Container ContainerOf(const std::string& path) {
  const std::string ext = Lower(std::filesystem::path(path).extension().string());
  if (ext == ".mp4") return Container::Mp4;
  if (ext == ".mkv") return Container::Matroska;
  if (ext == ".webm") return Container::WebM;
  return Container::None;
}

bool FfmpegOnPath() {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string dirs = path;
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    if (access((dir + "/ffmpeg").c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

int MoveHigh(int fd) {
  const int high = fcntl(fd, F_DUPFD_CLOEXEC, FIRST_HIGH_FD);
  close(fd);
  return high;
}

std::vector<std::string> FfmpegArguments(const RecordSettings& s, glm::ivec2 input, int fps, int sampleRate,
                                         bool yuv) {
  const std::string rate = std::to_string(fps);
  const std::string w = std::to_string(s.size.x), h = std::to_string(s.size.y);
  std::vector<std::string> a = {
      "ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-nostats", "-y",
      // the pictures
      "-f", "rawvideo", "-pix_fmt", yuv ? "yuv420p" : "rgba", "-video_size",
      std::to_string(input.x) + "x" + std::to_string(input.y), "-framerate", rate, "-thread_queue_size", "64",
      "-probesize", "32", "-analyzeduration", "0", "-i", "pipe:" + std::to_string(CHILD_VIDEO_FD),
      // their sound
      "-f", "f32le", "-ar", std::to_string(sampleRate), "-ac", "2", "-thread_queue_size", "64", "-probesize", "32",
      "-analyzeduration", "0", "-i", "pipe:" + std::to_string(CHILD_AUDIO_FD), "-map", "0:v", "-map", "1:a"};
  if (input != s.size) {
    // Scaled to fit, the rest black: a picture of another shape is not stretched.
    a.insert(a.end(), {"-vf", "scale=" + w + ":" + h + ":force_original_aspect_ratio=decrease:flags=bicubic,pad=" +
                                  w + ":" + h + ":(ow-iw)/2:(oh-ih)/2"});
  }
  // A keyframe at least every second, so a cut file loses at most its last second. The matrix
  // is BT.601 whichever side converts; said in the stream, players need not guess it from the size.
  a.insert(a.end(), {"-pix_fmt", "yuv420p", "-colorspace", "smpte170m", "-color_range", "tv", "-g", rate});
  const Container c = ContainerOf(s.path);
  if (c == Container::WebM) {
    a.insert(a.end(), {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-row-mt", "1", "-crf",
                       "32", "-b:v", "0", "-c:a", "libopus", "-b:a", "128k"});
  } else {
    a.insert(a.end(), {"-c:v", "libx264", "-preset", s.x264Preset, "-crf", "20", "-c:a", "aac", "-b:a", "192k"});
  }
  if (c == Container::Mp4) {
    a.insert(a.end(), {"-movflags", "+frag_keyframe+empty_moov+delay_moov+default_base_moof", "-f", "mp4"});
  } else {
    a.insert(a.end(), {"-cluster_time_limit", "1000", "-f", c == Container::WebM ? "webm" : "matroska"});
  }
  a.push_back(s.path);
  return a;
}

std::string Clock(double seconds) {
  const auto s = static_cast<long long>(std::max(0.0, seconds) + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  return text;
}

}  // namespace

bool IsVideoPath(const std::string& path) { return ContainerOf(path) != Container::None; }

bool CheckVideoTarget(const std::string& path, std::string* error) {
  if (!IsVideoPath(path)) {
    *error = path + ": a recording is .mp4, .mkv, .webm or .wav";
    return false;
  }
  if (!FfmpegOnPath()) {
    *error = "recording a video needs the ffmpeg program, which is not on PATH (Debian: apt install ffmpeg)";
    return false;
  }
  const bool existed = std::filesystem::exists(path);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = path + ": cannot write the recording: " + std::strerror(errno);
    return false;
  }
  close(fd);
  if (!existed) unlink(path.c_str());
  return true;
}

VideoRecorder::VideoRecorder(RecordSettings settings) : settings_(std::move(settings)) {}

VideoRecorder::~VideoRecorder() { Finish(); }

bool VideoRecorder::Start(glm::ivec2 inputSize, int fps, int sampleRate, std::string* error) {
  input_ = inputSize;
  fps_ = fps;
  sampleRate_ = sampleRate;
  pictureBytes_ = static_cast<size_t>(inputSize.x) * static_cast<size_t>(inputSize.y) * 4;
  // Odd sides have no whole 2x2 chroma blocks: ffmpeg converts those.
  convert_ = settings_.convertHere && inputSize.x % 2 == 0 && inputSize.y % 2 == 0;
  auto fail = [&](const std::string& why) {
    *error = why;
    failed_ = true;
    if (wakeFd_ >= 0) close(wakeFd_);
    wakeFd_ = -1;
    return false;
  };
#ifdef __EMSCRIPTEN__
  // A page can start no program to encode with: the browser build records nothing.
  return fail("recording is not in the browser build");
#else
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0) return fail(std::string("cannot make an eventfd: ") + std::strerror(errno));
  int video[2], audio[2];
  if (pipe2(video, O_CLOEXEC) != 0) return fail(std::string("cannot make a pipe: ") + std::strerror(errno));
  if (pipe2(audio, O_CLOEXEC) != 0) {
    close(video[0]);
    close(video[1]);
    return fail(std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  video[0] = MoveHigh(video[0]);
  audio[0] = MoveHigh(audio[0]);
  fcntl(video[1], F_SETPIPE_SZ, PIPE_BYTES);
  fcntl(audio[1], F_SETPIPE_SZ, PIPE_BYTES);

  const std::vector<std::string> args = FfmpegArguments(settings_, inputSize, fps, sampleRate, convert_);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, video[0], CHILD_VIDEO_FD);
  posix_spawn_file_actions_adddup2(&actions, audio[0], CHILD_AUDIO_FD);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(video[0]);
  close(audio[0]);
  if (spawned != 0) {
    close(video[1]);
    close(audio[1]);
    return fail(std::string("cannot start ffmpeg: ") + std::strerror(spawned));
  }
  pid_ = pid;
  videoFd_ = video[1];
  audioFd_ = audio[1];
  fcntl(videoFd_, F_SETFL, fcntl(videoFd_, F_GETFL) | O_NONBLOCK);
  fcntl(audioFd_, F_SETFL, fcntl(audioFd_, F_GETFL) | O_NONBLOCK);
  // ffmpeg going away shows as a failed write, not as a signal that ends the game.
  signal(SIGPIPE, SIG_IGN);
  terminal_ = isatty(STDERR_FILENO) != 0;
  ring_.resize(RING_FRAMES);
  for (std::vector<uint8_t>& picture : ring_) picture.resize(pictureBytes_);
  if (convert_) {
    yuv_.resize(RING_FRAMES);
    for (std::vector<uint8_t>& picture : yuv_) picture.resize(Yuv420Bytes(inputSize.x, inputSize.y));
    converter_ = std::thread([this] { Convert(); });
  }
  writer_ = std::thread([this] { Write(); });
  startWall_ = lastShown_ = std::chrono::steady_clock::now();
  Log::Info("record", "recording {} at {}x{}, {} frames a second", settings_.path, settings_.size.x,
            settings_.size.y, fps);
  return true;
#endif
}

void VideoRecorder::Fail(const std::string& why) {
  std::lock_guard lock(mutex_);
  if (failure_.empty()) failure_ = why;
  failed_ = true;
  room_.notify_all();
  toConvert_.notify_all();
}

void VideoRecorder::ReportFailure() {
  if (!failed_ || reported_) return;
  reported_ = true;
  std::lock_guard lock(mutex_);
  Log::Error("record", "{}: the recording stopped: {}", settings_.path, failure_);
}

void VideoRecorder::Wake() {
  // Fails only on a full counter, and then a wake is pending anyway.
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
}

RecordStats VideoRecorder::stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

// The converter thread: turns each picture handed over into yuv420p, in order, into the
// buffer of its ring slot, while the writer sends the one before.
void VideoRecorder::Convert() {
  for (;;) {
    size_t slot;
    {
      std::unique_lock lock(mutex_);
      toConvert_.wait(lock, [&] { return converted_ < ringCount_ || stopping_ || failed_; });
      if (stopping_ || failed_) return;
      slot = (ringFirst_ + converted_) % ring_.size();
    }
    const auto t0 = std::chrono::steady_clock::now();
    RgbaToYuv420(ring_[slot].data(), input_.x, input_.y, 0, input_.y, yuv_[slot].data());
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    {
      std::lock_guard lock(mutex_);
      ++converted_;
      stats_.converted += took;
    }
    Wake();
  }
}

// The writer thread: offers the oldest picture (once converted) and whatever audio is queued to
// ffmpeg together: it reads its inputs on threads of their own and may want either one next.
void VideoRecorder::Write() {
  using Clock = std::chrono::steady_clock;
  const uint8_t* picture = nullptr;  // the oldest slot's, being written from pictureSent on
  size_t pictureSent = 0;
  std::vector<uint8_t> audio;
  size_t audioSent = 0;
  auto send = [&](int fd, const uint8_t* data, size_t bytes) -> size_t {
    const ssize_t n = write(fd, data, bytes);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EAGAIN && errno != EINTR) Fail(errno == EPIPE ? "ffmpeg quit" : std::strerror(errno));
    return 0;
  };
  while (!failed_) {
    bool done = false;
    {
      std::lock_guard lock(mutex_);
      if (audioSent == audio.size() && !audioIn_.empty()) {
        audio.swap(audioIn_);
        audioIn_.clear();
        audioSent = 0;
        room_.notify_all();
      }
      if (!picture && (convert_ ? converted_ : ringCount_) > 0) {
        picture = (convert_ ? yuv_ : ring_)[ringFirst_].data();
        pictureSent = 0;
      }
      // Once closing, nothing more comes. The sound ends first: ffmpeg may be waiting for more
      // of it before it takes the last pictures.
      if (closing_ && audioSent == audio.size() && audioFd_ >= 0) {
        close(audioFd_);
        audioFd_ = -1;
      }
      done = closing_ && ringCount_ == 0 && audioFd_ < 0;
    }
    if (done) break;
    const bool audioPending = audioSent < audio.size();
    pollfd fds[3] = {
        {picture ? videoFd_ : -1, POLLOUT, 0}, {audioPending ? audioFd_ : -1, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
    const auto t0 = Clock::now();
    const int ready = poll(fds, 3, -1);
    if (picture || audioPending) {
      const double waited = std::chrono::duration<double>(Clock::now() - t0).count();
      std::lock_guard lock(mutex_);
      stats_.writerWaited += waited;
    }
    if (ready < 0) {
      if (errno != EINTR) Fail(std::string("poll: ") + std::strerror(errno));
      continue;
    }
    if (fds[2].revents) {
      uint64_t count;
      [[maybe_unused]] const ssize_t n = read(wakeFd_, &count, sizeof count);
    }
    if (fds[0].fd >= 0 && fds[0].revents) {
      const size_t bytes = convert_ ? yuv_[0].size() : pictureBytes_;
      pictureSent += send(videoFd_, picture + pictureSent, bytes - pictureSent);
      if (pictureSent == bytes) {
        picture = nullptr;
        std::lock_guard lock(mutex_);
        ringFirst_ = (ringFirst_ + 1) % ring_.size();
        --ringCount_;
        if (convert_) --converted_;
        room_.notify_all();
      }
    }
    if (fds[1].fd >= 0 && fds[1].revents && !failed_)
      audioSent += send(audioFd_, audio.data() + audioSent, audio.size() - audioSent);
  }
  if (audioFd_ >= 0) close(audioFd_);
  if (videoFd_ >= 0) close(videoFd_);
  audioFd_ = videoFd_ = -1;
}

void VideoRecorder::AddFrame(const uint8_t* rgba) {
  Put([&](std::vector<uint8_t>& slot) { std::memcpy(slot.data(), rgba, slot.size()); });
}

void VideoRecorder::AddFrame(std::vector<uint8_t>& rgba) {
  if (rgba.size() != pictureBytes_) return;
  Put([&](std::vector<uint8_t>& slot) { slot.swap(rgba); });
}

void VideoRecorder::Put(const std::function<void(std::vector<uint8_t>& slot)>& fill) {
  if (!started() || finished_) return;
  if (failed_) return ReportFailure();
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  std::vector<uint8_t>* slot = nullptr;
  {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return ringCount_ < ring_.size() || failed_; });
    // The writer reads only the oldest slot, so the free one is filled unlocked.
    if (!failed_) slot = &ring_[(ringFirst_ + ringCount_) % ring_.size()];
  }
  if (!slot) return ReportFailure();
  const auto t1 = Clock::now();
  fill(*slot);
  const auto t2 = Clock::now();
  {
    std::lock_guard lock(mutex_);
    ++ringCount_;
    toConvert_.notify_one();
    stats_.gameWaited += std::chrono::duration<double>(t1 - t0).count();
    stats_.handOver += std::chrono::duration<double>(t2 - t1).count();
  }
  Wake();
  ++frames_;
  ShowProgress(false);
}

void VideoRecorder::AddAudio(const float* samples, int frames) {
  if (!started() || finished_ || frames <= 0) return;
  if (failed_) return ReportFailure();
  const auto t0 = std::chrono::steady_clock::now();
  const auto* bytes = reinterpret_cast<const uint8_t*>(samples);
  const size_t backlog = static_cast<size_t>(AUDIO_BACKLOG_SECONDS * sampleRate_) * 2 * sizeof(float);
  {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return audioIn_.size() < backlog || failed_; });
    audioIn_.insert(audioIn_.end(), bytes, bytes + static_cast<size_t>(frames) * 2 * sizeof(float));
    stats_.gameWaited += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  Wake();
}

void VideoRecorder::ShowProgress(bool last) {
  const auto now = std::chrono::steady_clock::now();
  const double sinceShown = std::chrono::duration<double>(now - lastShown_).count();
  if (!last && sinceShown < (terminal_ ? TERMINAL_PERIOD : LINE_PERIOD)) return;
  lastShown_ = now;
  const double wall = std::max(1e-9, std::chrono::duration<double>(now - startWall_).count());
  const double video = static_cast<double>(frames_) / fps_;
  const double speed = video / wall;
  char line[256];
  int n = std::snprintf(line, sizeof line, "recording %s: %lld frames, %s, %.2fx real time",
                        settings_.path.c_str(), static_cast<long long>(frames_), Clock(video).c_str(), speed);
  if (settings_.plannedSeconds > 0.0 && !last && speed > 0.0 && n > 0 && n < static_cast<int>(sizeof line)) {
    std::snprintf(line + n, sizeof line - static_cast<size_t>(n), ", %s left",
                  Clock((settings_.plannedSeconds - video) / speed).c_str());
  }
  if (terminal_)
    std::fprintf(stderr, "\r%s\033[K%s", line, last ? "\n" : "");
  else
    std::fprintf(stderr, "%s\n", line);
  std::fflush(stderr);
}

bool VideoRecorder::Finish() {
  if (!started() || finished_) return !failed_;
  finished_ = true;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  Wake();
  writer_.join();
  if (converter_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    toConvert_.notify_all();
    converter_.join();
  }
  close(wakeFd_);
  wakeFd_ = -1;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  ReportFailure();
  if (!failed_ && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    Log::Error("record", "{}: ffmpeg ended with status {}", settings_.path,
               WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    failed_ = true;
  }
  if (frames_ > 0 && (terminal_ || frames_ >= LINE_PERIOD * fps_)) ShowProgress(true);
  return !failed_;
}

}  // namespace platform
