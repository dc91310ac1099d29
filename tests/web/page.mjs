// The game page seen from the test: its query export, taps on its objects, waits with a reason.
import { setTimeout as sleep } from 'node:timers/promises';

export class GamePage {
  // cdp: a CDP session on the page (context.newCDPSession(page)), through which the test reads
  // the page: Playwright's own evaluate runs as a user gesture, which would start the page's
  // audio before any tap and hide whether the first tap does.
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.console = [];  // every console line and page error, in order, with the time it came
    this.errors = [];   // uncaught page errors and failed loads of the build's own files
    this.types = {};    // content type of each of the build's files, by file name
    const t0 = Date.now();
    const stamp = () => `${((Date.now() - t0) / 1000).toFixed(2)}s`;
    page.on('console', (m) => this.console.push(`${stamp()} ${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => {
      this.console.push(`${stamp()} pageerror: ${e.stack || e.message}`);
      this.errors.push(`page error: ${e.message}`);
    });
    page.on('crash', () => this.errors.push('the page crashed'));
    page.on('response', (r) => {
      const name = new URL(r.url()).pathname.split('/').pop();
      if (name.startsWith('hymnal.')) this.types[name] = r.headers()['content-type'] || '';
      if (r.status() >= 400) this.console.push(`${stamp()} http ${r.status()}: ${r.url()}`);
      if (r.status() >= 400 && /\/hymnal\.[a-z.]+$/.test(new URL(r.url()).pathname))
        this.errors.push(`${r.url()} answered ${r.status()}`);
    });
    page.on('requestfailed', (r) => this.errors.push(`${r.url()} failed: ${r.failure()?.errorText}`));
  }

  // fn(arg) in the page, without a user gesture; its (awaited) value, which must be JSON.
  async evaluate(fn, arg) {
    const r = await this.cdp.send('Runtime.evaluate', {
      expression: `(${fn})(${JSON.stringify(arg)})`,
      returnByValue: true,
      awaitPromise: true,
      userGesture: false,
    });
    if (r.exceptionDetails)
      throw new Error(`in the page: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  // The export's answer as an object, or null while the runtime is not up yet.
  async query(what) {
    const text = await this.evaluate((w) => {
      if (typeof Module === 'undefined' || typeof Module.ccall !== 'function' || !Module.calledRun)
        return null;
      return Module.ccall('hymnal_query', 'string', ['string'], [w]);
    }, what);
    if (text === null) return null;
    try {
      return JSON.parse(text);
    } catch {
      throw new Error(`query "${what}" answered text that is not JSON: ${text}`);
    }
  }

  // Polls check() until it returns a truthy value, failing after timeoutMs with what it waited
  // for and, if given, what seen() tells of the page's state then.
  async waitFor(what, check, timeoutMs, seen = null) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      this.throwIfBroken();
      const got = await check();
      if (got) return got;
      if (Date.now() > end) {
        const state = seen ? ` (${seen()})` : '';
        throw new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}${state}`);
      }
      await sleep(100);
    }
  }

  async waitForScene(name, timeoutMs) {
    let scene = null;
    await this.waitFor(
      `scene ${name}`,
      async () => {
        const q = await this.query('scene');
        scene = q ? q.scene : null;
        return scene === name;
      },
      timeoutMs,
      () => (scene === null ? 'the runtime is not up' : `the scene is "${scene}"`),
    );
  }

  // The object's rectangle in the page's CSS pixels, or null when it is not shown.
  async rectOnPage(objectPath) {
    const r = await this.query(`rect ${objectPath}`);
    if (!r || r.w === undefined || r.w <= 0 || r.h <= 0) return null;
    const canvas = await this.evaluate(() => {
      const c = document.querySelector('canvas');
      if (!c) return null;
      const b = c.getBoundingClientRect();
      return { x: b.left, y: b.top };
    });
    if (!canvas) throw new Error('the page has no canvas');
    return { x: canvas.x + r.x, y: canvas.y + r.y, w: r.w, h: r.h };
  }

  // A finger tap at the centre of the object; fails if the object is not shown.
  async tap(objectPath) {
    const r = await this.rectOnPage(objectPath);
    if (!r) throw new Error(`cannot tap ${objectPath}: query "rect ${objectPath}" finds nothing shown`);
    const [x, y] = [r.x + r.w / 2, r.y + r.h / 2];
    const over = await this.evaluate(([x, y]) => {
      const e = document.elementFromPoint(x, y);
      return e && e.tagName !== 'CANVAS' ? e.outerHTML.slice(0, 200) : null;
    }, [x, y]);
    if (over) throw new Error(`cannot tap ${objectPath} at (${x}, ${y}): the canvas is covered there by ${over}`);
    await this.page.touchscreen.tap(x, y);
    return r;
  }

  throwIfBroken() {
    if (this.errors.length) throw new Error(this.errors.join('\n'));
  }
}
