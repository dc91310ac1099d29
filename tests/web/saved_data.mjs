// What the page keeps in IndexedDB: emscripten's IDBFS stores each file of a mounted folder as
// one record keyed by its path ({ timestamp, mode, contents }). The test reads those records
// from inside the page, so what it sees is what the next load of the page syncs in.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

// { "/data/prefs.sqlite": Uint8Array-as-array, ... } of every file in every IDBFS database.
export async function readSavedFiles(game) {
  return game.evaluate(async () => {
    const files = {};
    if (!indexedDB.databases) return files;
    const request = (r) =>
      new Promise((resolve, reject) => {
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
      });
    for (const { name } of await indexedDB.databases()) {
      const db = await request(indexedDB.open(name));
      for (const storeName of db.objectStoreNames) {
        const store = db.transaction(storeName, 'readonly').objectStore(storeName);
        const [keys, values] = [await request(store.getAllKeys()), await request(store.getAll())];
        keys.forEach((key, i) => {
          const v = values[i];
          if (v && v.contents) files[String(key)] = Array.from(v.contents);
        });
      }
      db.close();
    }
    return files;
  });
}

// The prefs table of the saved prefs.sqlite (with its -wal or -journal, if saved too), read
// with python3's sqlite3; null when no such file was saved.
export function readSavedPrefs(files, workDir) {
  const main = Object.keys(files).find((k) => k.endsWith('/prefs.sqlite'));
  if (!main) return null;
  fs.rmSync(workDir, { recursive: true, force: true });
  fs.mkdirSync(workDir, { recursive: true });
  for (const suffix of ['', '-wal', '-journal']) {
    if (files[main + suffix])
      fs.writeFileSync(path.join(workDir, 'prefs.sqlite' + suffix), Buffer.from(files[main + suffix]));
  }
  const script =
    'import json, sqlite3, sys\n' +
    'c = sqlite3.connect(sys.argv[1])\n' +
    'print(json.dumps(dict(c.execute("select key, value from prefs"))))\n';
  const r = spawnSync('python3', ['-c', script, path.join(workDir, 'prefs.sqlite')], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`the saved prefs.sqlite cannot be read: ${r.stderr.trim()}`);
  return JSON.parse(r.stdout);
}
