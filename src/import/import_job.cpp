/*
 * Runs ImportSong on a worker thread, which posts its progress through atomics and sets done_
 * last, so whoever sees it true also sees the finished result.
 */
#include "import/import_job.h"

namespace hymnal {

ImportJob::ImportJob(std::string file, std::string dataDir) : file_(std::move(file)) {
  thread_ = std::thread([this, dataDir = std::move(dataDir)] {
    result_ = ImportSong(file_, "", dataDir, [this](ImportStage stage, double share) {
      // Two separate stores: a reader may briefly see the new stage with the old share.
      stage_.store(static_cast<int>(stage));
      share_.store(share);
    });
    done_.store(true);  // publishes result_
  });
}

// Blocks until the import ends, because the thread writes to this object's members.
ImportJob::~ImportJob() {
  if (thread_.joinable()) thread_.join();
}

const char* ImportStageName(ImportStage stage) {
  switch (stage) {
    case ImportStage::Decoding: return "decoding";
    case ImportStage::Analysing: return "analysing";
    case ImportStage::Writing: return "writing";
  }
  return "";
}

}  // namespace hymnal
