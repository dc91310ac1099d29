// Starts scripts/web-serve on a free port for one run and stops it again.
import { spawn } from 'node:child_process';
import path from 'node:path';

const SERVE = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../scripts/web-serve');

// Resolves to { url, stop } once the server has printed the address it listens on.
export function startServer(dir, { timeoutMs = 15000 } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [SERVE, dir, '0'], {
      stdio: ['ignore', 'pipe', 'pipe'],
      env: { ...process.env, HYMNAL_WEB_SERVE_QUIET: '1' },
    });
    let out = '';
    let err = '';
    const timer = setTimeout(() => {
      child.kill();
      reject(new Error(`web-serve did not start within ${timeoutMs} ms:\n${out}${err}`));
    }, timeoutMs);
    const stop = () =>
      new Promise((done) => {
        if (child.exitCode !== null || child.signalCode !== null) return done();
        child.once('exit', () => done());
        child.kill('SIGTERM');
      });
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/^serving (http:\/\/127\.0\.0\.1:\d+\/)/m);
      if (m) {
        clearTimeout(timer);
        resolve({ url: m[1], stop, log: () => err });
      }
    });
    child.stderr.on('data', (chunk) => (err += chunk));
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`web-serve exited with ${code} before serving:\n${out}${err}`));
    });
  });
}
