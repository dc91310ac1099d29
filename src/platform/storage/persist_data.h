#pragma once
// The flush point of saved data. Every writer of saved files in the data folder (the progress
// store, the record files, the replays, the imported songs) calls PersistData() once a write
// it reports as done is in place: a committed transaction, a file renamed over its old one, a
// file removed.
//
// On the desktop the data folder is on disk and those writers flush it themselves: the call
// does nothing. In the browser the data folder lives in memory and is copied to IndexedDB: the
// call asks the page for a copy (web/storage.js), which runs on the page's thread after the
// call returns. Copies do not overlap: a call made while one runs is served by one more copy
// once it ends, so no acknowledged write is left in memory only. Safe from any thread.
#include <functional>

namespace platform {

void PersistData();

// Tests: hook runs inside each PersistData call, on the writer's thread, so it sees the folder
// as the copy would. Returns the hook it replaces; an empty one removes it.
std::function<void()> SetPersistDataHook(std::function<void()> hook);

}  // namespace platform
