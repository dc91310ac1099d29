#pragma once
// One song import run on a thread of its own, so the game keeps drawing while a file is
// decoded and analysed. The game thread starts it, reads its progress each frame and takes
// its result once it is done; the job waits for its thread when it goes.
#include "import/song_import.h"

#include <atomic>
#include <string>
#include <thread>

namespace hymnal {

class ImportJob {
 public:
  // Starts importing file into dataDir (ImportSong, the title from the file's name).
  ImportJob(std::string file, std::string dataDir);
  ~ImportJob();
  ImportJob(const ImportJob&) = delete;
  ImportJob& operator=(const ImportJob&) = delete;

  const std::string& file() const { return file_; }
  ImportStage stage() const { return static_cast<ImportStage>(stage_.load()); }
  double share() const { return share_.load(); }  // of the stage, 0..1
  bool done() const { return done_.load(); }
  // The import's result; read it only once done() is true.
  const ImportResult& result() const { return result_; }

 private:
  std::string file_;
  std::atomic<int> stage_{static_cast<int>(ImportStage::Decoding)};
  std::atomic<double> share_{0.0};
  std::atomic<bool> done_{false};
  ImportResult result_;
  std::thread thread_;
};

// "decoding", "analysing", "writing".
const char* ImportStageName(ImportStage stage);

}  // namespace hymnal
