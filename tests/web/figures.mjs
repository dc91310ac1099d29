// The download: every file the page loads, raw and as gzip -9 would send it.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const PAGE_FILES = ['hymnal.html', 'hymnal.js', 'hymnal.wasm', 'hymnal.data', 'hymnal.worker.js'];

export function downloadSize(dir) {
  const files = [];
  for (const name of PAGE_FILES) {
    const file = path.join(dir, name);
    if (!fs.existsSync(file)) continue;
    const gz = spawnSync('gzip', ['-9', '-c', file], { maxBuffer: 1 << 30 });
    if (gz.status !== 0) throw new Error(`gzip -9 ${file} failed: ${gz.stderr}`);
    files.push({ name, bytes: fs.statSync(file).size, gzipBytes: gz.stdout.length });
  }
  const sum = (key) => files.reduce((total, f) => total + f[key], 0);
  return { files, bytes: sum('bytes'), gzipBytes: sum('gzipBytes') };
}

export function mib(bytes) {
  return `${(bytes / (1024 * 1024)).toFixed(2)} MiB`;
}
