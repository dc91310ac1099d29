#pragma once
// Runs a command or the real program and keeps what it printed and how it ended.
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct RunResult {
  int code = -1;       // the exit code; -1 when it did not exit normally
  std::string output;  // stdout and stderr
};

// A shell command, its stderr joined to its stdout.
inline RunResult RunCommand(const std::string& command) {
  RunResult run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.output.append(buf, n);
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The program with its arguments (quoted by the caller), in the folder cwd when one is given.
inline RunResult RunHymnal(const std::string& args, const std::string& cwd = "") {
  return RunCommand((cwd.empty() ? "" : "cd '" + cwd + "' && ") + "'" + HYMNAL_BINARY + "' " + args);
}
