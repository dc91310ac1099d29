/*
 * Forks Xvfb, reads the display number it picks from a pipe and passes the result to SDL through
 * environment variables, so Driver() must run before SDL starts video or audio.
 */
#include "virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

const std::string& VirtualDisplay::Driver() {
  static VirtualDisplay display;
  return display.driver_;
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

VirtualDisplay::VirtualDisplay() {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  int fds[2];
  if (pipe(fds) == 0) {
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 1);
      dup2(devnull, 2);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1080x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      // Reached only if exec fails; _exit skips the exit handlers and static destructors copied
      // from the parent.
      _exit(127);
    }
    // With the parent's write end still open, the read below would block forever when the child
    // exits without writing.
    close(fds[1]);
    char number[16] = {};
    ssize_t got = pid_ > 0 ? read(fds[0], number, sizeof number - 1) : -1;
    close(fds[0]);
    if (got > 0) {
      // "99\n" becomes ":99".
      setenv("DISPLAY", (":" + std::string(number, std::strcspn(number, "\n"))).c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
      setenv("SDL_VIDEODRIVER", "x11", 1);
      driver_ = "x11 (Xvfb)";
      return;
    }
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  driver_ = "dummy (no Xvfb)";
}
