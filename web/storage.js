// Saved progress in the browser (linked with --pre-js and -lidbfs.js).
//
// The game's data folder is /data, an in-memory file system whose files are copied to and from
// IndexedDB. Before main starts, /data is filled from IndexedDB (a run dependency holds main
// back until it is); after each write the game reports as done it calls platform::PersistData,
// which reaches Module.hymnalPersist below and copies what changed back. Hiding or leaving the
// page copies once more, as a last resort.
//
// Only one page of the game may hold the folder: two would each copy their own files over the
// other's. A second page says so and does not start.
(function () {
  'use strict';
  if (Module['ENVIRONMENT_IS_PTHREAD'] || typeof window === 'undefined') return;

  var DATA_DIR = '/data';
  var LOCK_NAME = 'hymnal-data';
  var RETRY_FIRST_MS = 500;
  var RETRY_LONGEST_MS = 30000;

  // filled: the read from IndexedDB is over; ready: it worked, so /data may be copied back;
  // running: a copy is under way; due: a write came after the copy in flight took its picture;
  // waiting: a copy is put off (a retry, or the next millisecond); lastStart / lastEnd: when the
  // last copy started and ended (ms, the file system's clock).
  var sync = {
    filled: false, ready: false, running: false, due: false, waiting: false,
    lastStart: 0, lastEnd: 0, retryMs: RETRY_FIRST_MS,
    copies: 0, failures: 0, lastError: '', idle: []
  };

  function status(text) {
    if (Module['setStatus']) Module['setStatus'](text);
  }
  function fatal(text) {
    if (Module['hymnalFatal']) Module['hymnalFatal'](text);
    else console.error('hymnal: ' + text);
  }

  // Every file under dir (paths).
  function filesUnder(dir, out) {
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      var stat = FS.stat(path);
      if (FS.isDir(stat.mode)) filesUnder(path, out);
      else if (FS.isFile(stat.mode)) out.push({ path: path, mtime: stat.mtime.getTime() });
    });
    return out;
  }

  // A copy stores the files whose times differ from those it stored last, and the times are
  // in milliseconds: a file written again within the millisecond of the last copy's picture
  // would look unchanged. Files written since the last copy started are given the time now, a
  // later millisecond than the last copy ended in, so the next copy takes them whatever
  // happened within that millisecond.
  function restamp(since, now) {
    filesUnder(DATA_DIR, []).forEach(function (f) {
      if (f.mtime >= since) FS.utime(f.path, now, now);
    });
  }

  // Answers those waiting for the copies once none is running or due (at once where nothing can
  // be copied).
  function settle() {
    if (!sync.filled || (sync.ready && (sync.running || sync.due || sync.waiting))) return;
    var waiting = sync.idle;
    sync.idle = [];
    waiting.forEach(function (resolve) { resolve(); });
  }

  function start() {
    var now = Date.now();
    if (now <= sync.lastEnd) {
      sync.waiting = true;
      setTimeout(function () { sync.waiting = false; start(); }, 1);
      return;
    }
    sync.due = false;
    sync.running = true;
    try {
      restamp(sync.lastStart, now);
    } catch (e) {
      console.warn('hymnal: cannot list ' + DATA_DIR + ': ' + e);
    }
    sync.lastStart = now;
    FS.syncfs(false, function (err) {
      sync.running = false;
      sync.lastEnd = Date.now();
      if (err) {
        // What failed is copied again later: the writes are in memory until a copy takes them.
        sync.failures++;
        sync.lastError = String(err && err.message ? err.message : err);
        console.warn('hymnal: cannot save to IndexedDB (' + sync.lastError + '); trying again in ' +
                     sync.retryMs + ' ms');
        sync.due = true;
        sync.waiting = true;
        setTimeout(function () { sync.waiting = false; start(); }, sync.retryMs);
        sync.retryMs = Math.min(sync.retryMs * 2, RETRY_LONGEST_MS);
        return;
      }
      sync.copies++;
      sync.retryMs = RETRY_FIRST_MS;
      if (sync.due) start();
      else settle();
    });
  }

  // The flush point: one copy at a time; a call while one runs makes one more when it ends.
  function persist() {
    sync.due = true;
    if (sync.ready && !sync.running && !sync.waiting) start();
  }

  // Fills /data from IndexedDB, then lets main start.
  function fill(done) {
    status('Reading saved progress…');
    FS.syncfs(true, function (err) {
      if (err) {
        // The game still runs; what it saves lasts as long as the page.
        sync.lastError = String(err && err.message ? err.message : err);
        console.warn('hymnal: cannot read saved progress from IndexedDB (' + sync.lastError +
                     '); progress will not be kept');
        if (Module['hymnalNotice']) Module['hymnalNotice']('Progress cannot be saved in this browser.');
      } else {
        // The files just read carry the times IndexedDB has for them: none is due a copy.
        sync.lastStart = sync.lastEnd = Date.now();
        sync.ready = true;
        if (sync.due) start();
      }
      sync.filled = true;
      settle();
      done();
    });
  }

  Module['hymnalPersist'] = persist;
  // Resolves once every write reported so far is in IndexedDB (tests wait for it before a reload).
  Module['hymnalPersisted'] = function () {
    return new Promise(function (resolve) {
      sync.idle.push(resolve);
      settle();
    });
  };
  Module['hymnalStorage'] = sync;

  var args = Module['arguments'] || [];
  if (args.indexOf('--data-dir') < 0) Module['arguments'] = args.concat(['--data-dir', DATA_DIR]);

  var preRun = Module['preRun'] || [];
  if (typeof preRun === 'function') preRun = [preRun];
  preRun.push(function () {
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency('hymnal-data');
    var release = function () { removeRunDependency('hymnal-data'); };
    if (!navigator.locks) {
      fill(release);
      return;
    }
    navigator.locks.request(LOCK_NAME, { ifAvailable: true }, function (lock) {
      if (!lock) {
        // Main never starts here: the page that holds the folder keeps its progress.
        fatal('Hymnal is already open in another tab or window. Close it, then reload this page.');
        return undefined;
      }
      fill(release);
      return new Promise(function () {});  // held for the life of the page
    });
  });
  Module['preRun'] = preRun;

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', persist);
})();
