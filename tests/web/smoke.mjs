// The web build in a real browser: Debian's chromium, headless, driven by playwright-core (no browser
// of its own). Loads the page at a phone's size, taps Play and then Continue, waits for the level and
// checks that a screenshot of it is not blank. Prints the time from page load to the first frame and
// the animation frames per second while the level plays.
//
//   NODE_PATH=<folder with playwright-core> node tests/web/smoke.mjs [--dir build/web]
//            [--chromium /usr/bin/chromium] [--shot build/web/smoke.png]
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const dir = path.resolve(opt('--dir', 'build/web'));
const browserPath = opt('--chromium', '/usr/bin/chromium');
const shot = opt('--shot', path.join(dir, 'smoke.png'));
const timeoutMs = 60000;

// A static server for the page's four files, on a free port of the loopback address.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname).replace(/^\/+/, '');
  const file = path.join(dir, name);
  if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;

const fail = (message) => {
  console.error(`smoke: ${message}`);
  process.exitCode = 1;
};

const browser = await chromium.launch({
  executablePath: browserPath,
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
try {
  const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error' && !/Failed to load resource/.test(m.text())) errors.push(m.text()); });
  // A browser asks for /favicon.ico by itself; any other missing file is the page's fault.
  page.on('response', (r) => {
    if (r.status() >= 400 && !r.url().endsWith('/favicon.ico')) errors.push(`${r.status()} for ${r.url()}`);
  });

  const started = Date.now();
  await page.goto(`${base}/game.html`);
  await page.waitForSelector('body[data-running="1"]', { timeout: timeoutMs });
  const firstFrame = await page.evaluate(() => Math.round(Module.firstFrameMs));
  console.log(`smoke: page load to first frame ${firstFrame} ms (${Date.now() - started} ms with the test's own start)`);

  const scene = () => page.evaluate(() => Module.ccall('orb_scene_name', 'string', [], []));
  // Taps the named control where the game has put it (the game counts drawable pixels).
  const tap = async (name) => {
    await page.waitForFunction((n) => {
      const xy = Module._malloc(8);
      const found = Module.ccall('orb_control_centre', 'number', ['string', 'number'], [n, xy]);
      Module._free(xy);
      return found === 1;
    }, name, { timeout: timeoutMs });
    const at = await page.evaluate((n) => {
      const xy = Module._malloc(8);
      Module.ccall('orb_control_centre', 'number', ['string', 'number'], [n, xy]);
      const x = Module.HEAPF32[xy >> 2], y = Module.HEAPF32[(xy >> 2) + 1];
      Module._free(xy);
      const c = Module.canvas, r = c.getBoundingClientRect();
      return { x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height };
    }, name);
    await page.touchscreen.tap(at.x, at.y);
  };

  const waitScene = (test) => page.waitForFunction((t) => {
    const name = Module.ccall('orb_scene_name', 'string', [], []);
    return t.not ? !t.not.includes(name) : name === t.is;
  }, test, { timeout: timeoutMs });
  // Ten animation frames and half a second, so that a freshly loaded menu has laid out and takes
  // taps: for its first 0.3 s a scene that replaced one with controls ignores taps (one carried over
  // from the last scene must not press what appears under the finger), and on a fast machine ten
  // frames are over before that.
  const settle = () => page.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const t0 = performance.now();
    const tick = () => (++n >= 10 && performance.now() - t0 >= 500 ? resolve() : requestAnimationFrame(tick));
    requestAnimationFrame(tick);
  }));
  await waitScene({ is: 'MainMenu' });
  await settle();
  console.log(`smoke: started in ${await scene()}`);
  await tap('Play Button');
  await waitScene({ is: 'LevelSelect' });
  await settle();
  console.log(`smoke: Play opened ${await scene()}`);
  await tap('Continue Button');
  await waitScene({ not: ['', 'MainMenu', 'LevelSelect', 'Store'] });
  const level = await scene();
  // Let the level run for a while, counting animation frames.
  const fps = await page.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const t0 = performance.now();
    const tick = () => {
      ++frames;
      if (performance.now() - t0 < 2000) requestAnimationFrame(tick);
      else resolve(frames * 1000 / (performance.now() - t0));
    };
    requestAnimationFrame(tick);
  }));
  console.log(`smoke: reached ${level}; ${fps.toFixed(1)} animation frames a second`);

  const png = await page.screenshot({ path: shot });
  // The screenshot, decoded by the browser: how many different colours, and how far from uniform.
  const stats = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let differing = 0;
    for (let i = 0; i < d.length; i += 4) {
      colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      if (Math.abs(d[i] - d[0]) + Math.abs(d[i + 1] - d[1]) + Math.abs(d[i + 2] - d[2]) > 24) ++differing;
    }
    return { width: c.width, height: c.height, colours: colours.size, differing: differing / (d.length / 4) };
  }, png.toString('base64'));
  console.log(`smoke: screenshot ${stats.width}x${stats.height}, ${stats.colours} colours, ` +
              `${(stats.differing * 100).toFixed(1)} % of pixels unlike the first (${shot})`);
  if (stats.colours < 16 || stats.differing < 0.05) fail('the level\'s screenshot is blank');
  // The profile outlives the page: after a reload its file comes back from IndexedDB.
  const before = await page.evaluate(() => Module.orbProfileFilesAtStart);
  await page.reload();
  await page.waitForSelector('body[data-running="1"]', { timeout: timeoutMs });
  const after = await page.evaluate(() => Module.orbProfileFilesAtStart);
  console.log(`smoke: profile files loaded from IndexedDB: ${before} on the first visit, ${after} after a reload`);
  if (!(after >= 1)) fail('the profile did not survive a reload');
  const real = errors.filter((e) => !/ScriptProcessorNode|AudioContext/.test(e));
  if (real.length) fail(`the page reported errors:\n  ${real.join('\n  ')}`);
  if (!process.exitCode) console.log('smoke: ok');
} catch (e) {
  fail(e.stack || String(e));
} finally {
  await browser.close();
  server.close();
}
