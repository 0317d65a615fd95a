// The phone build in headless Chromium (scripts/web-check runs this):
//  1. the page runs the seeded game for N fixed frames on a 540x960 canvas;
//     its picture must match the native build's offscreen picture of the
//     same seed and frame (PSNR at least 35 dB);
//  2. the save folder lives in IndexedDB: a file stored before a reload is
//     there after it, and so is the game's own save.
// Prints the figures (sizes, time to the first frame, time per frame) and a
// closing "N passed, M failed" line; exits 1 on any failure.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const [dist, nativePng, outDir, seed, frames, playwrightDir] = process.argv.slice(2);
const require = createRequire(path.join(playwrightDir, 'package.json'));
const { chromium } = require('playwright-core');

const results = [];
function check(name, ok, detail) {
  results.push(ok);
  console.log(`web-check: ${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {}
    }
  }
  return null;
}

function startServer() {
  const server = spawn(process.execPath, [new URL('./web-serve.js', import.meta.url).pathname, dist, '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /serving (http:\/\/\S+)/.exec(text);
      if (m) resolve({ server, url: m[1] });
    });
  });
}

// PSNR of two PNGs (data URLs) over RGB, computed in a blank page.
async function psnr(page, a, b) {
  return page.evaluate(async ([a, b]) => {
    const load = (src) => new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => resolve(img);
      img.onerror = reject;
      img.src = src;
    });
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height);
    };
    const [ia, ib] = [pixels(await load(a)), pixels(await load(b))];
    if (ia.width !== ib.width || ia.height !== ib.height) {
      return { error: `sizes differ: ${ia.width}x${ia.height} and ${ib.width}x${ib.height}` };
    }
    let sum = 0;
    for (let i = 0; i < ia.data.length; i += 4) {
      for (let k = 0; k < 3; k++) {
        const d = ia.data[i + k] - ib.data[i + k];
        sum += d * d;
      }
    }
    const mse = sum / (ia.width * ia.height * 3);
    return { db: mse === 0 ? Infinity : 10 * Math.log10((255 * 255) / mse), width: ia.width, height: ia.height };
  }, [a, b]);
}

const executablePath = process.env.CHROMIUM || findOnPath(['chromium', 'chromium-browser', 'google-chrome']);
if (!executablePath) {
  console.log('web-check: no chromium on PATH (set CHROMIUM)');
  process.exit(1);
}
const userDataDir = fs.mkdtempSync(path.join(outDir, 'profile-'));
const args = [
  '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader',
  '--use-angle=swiftshader', '--enable-webgl', '--ignore-gpu-blocklist',
];
if (process.getuid?.() === 0) args.push('--no-sandbox');

const { server, url } = await startServer();
let context;
try {
  context = await chromium.launchPersistentContext(userDataDir, {
    executablePath, headless: true, args, viewport: { width: 540, height: 960 }, deviceScaleFactor: 1,
  });
  const page = context.pages()[0] || (await context.newPage());
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));

  const address = `${url}?check&seed=${seed}&frames=${frames}`;
  const loadStart = Date.now();
  await page.goto(address);
  await page.waitForFunction(() => window.runmatPage && (window.runmatPage.result || window.runmatPage.failed),
                             null, { timeout: 240000, polling: 100 });
  const wallMs = Date.now() - loadStart;
  const run = await page.evaluate(() => ({
    firstFrameMs: window.runmatPage.firstFrameMs,
    result: window.runmatPage.result,
    failed: window.runmatPage.failed,
    flushes: window.runmatPage.saveFlushes,
    webgl: (() => {
      const gl = document.createElement('canvas').getContext('webgl2');
      return gl ? gl.getParameter(gl.VERSION) : null;
    })(),
  }));
  fs.writeFileSync(path.join(outDir, 'console.log'), log.join('\n') + '\n');
  await page.screenshot({ path: path.join(outDir, 'page.png') });
  check('the page starts and runs its frames', !run.failed && run.result && run.result.frames === Number(frames),
        run.failed ? 'it failed to start (see console.log)' : `${run.webgl}`);
  if (run.result) {
    check('no error logged', run.result.errors === 0, `${run.result.errors} errors (see console.log)`);
    const webPng = 'data:image/png;base64,' + run.result.png;
    fs.writeFileSync(path.join(outDir, 'web.png'), Buffer.from(run.result.png || '', 'base64'));
    const native = 'data:image/png;base64,' + fs.readFileSync(nativePng).toString('base64');
    const blank = await context.newPage();
    const p = await psnr(blank, webPng, native);
    await blank.close();
    check('the picture matches the native one (PSNR >= 35 dB)', !p.error && p.db >= 35,
          p.error || `${p.db.toFixed(1)} dB over ${p.width}x${p.height}`);
    console.log(`web-check: figures: load to first frame ${run.firstFrameMs.toFixed(0)} ms; ` +
                `${frames} frames in ${wallMs} ms from navigation; ` +
                `game time per frame ${run.result.frameMs.toFixed(2)} ms`);
  }

  // The game's own time per frame on the null backends, frames 61 to 3060,
  // for the figure beside the native headless run (printed, not checked).
  const gameMs = {};
  for (const n of [60, 3060]) {
    await page.goto(`${url}?check&headless=1&seed=${seed}&frames=${n}`);
    await page.waitForFunction(() => window.runmatPage && (window.runmatPage.result || window.runmatPage.failed),
                               null, { timeout: 240000, polling: 100 });
    const r = await page.evaluate(() => window.runmatPage.result);
    if (r) gameMs[n] = r.frameMs * r.frames;
  }
  if (gameMs[60] !== undefined && gameMs[3060] !== undefined) {
    const perFrame = (gameMs[3060] - gameMs[60]) / 3000;
    const native = Number(process.env.WEB_CHECK_NATIVE_HEADLESS_MS || NaN);
    console.log(`web-check: figures: headless game time per frame (frames 61-3060) ${perFrame.toFixed(3)} ms in wasm` +
                (Number.isFinite(native) ? `, ${native.toFixed(3)} ms native (${(perFrame / native).toFixed(2)}x)` : ''));
  }
  await page.goto(address);
  await page.waitForFunction(() => window.runmatPage && (window.runmatPage.result || window.runmatPage.failed),
                             null, { timeout: 240000, polling: 100 });

  // The save folder across a reload: a file stored through the page's flush,
  // and the game's own save.
  const before = await page.evaluate(async () => {
    FS.writeFile('/save/web-check-marker', 'kept');
    await new Promise((resolve) => {
      const start = window.runmatPage.saveFlushes;
      Module.runmatFlushSave();
      const wait = () => (window.runmatPage.saveFlushes > start ? resolve() : setTimeout(wait, 20));
      wait();
    });
    return FS.readdir('/save').filter((n) => n !== '.' && n !== '..').sort();
  });
  await page.reload();
  await page.waitForFunction(() => window.runmatPage && (window.runmatPage.firstFrameMs !== null || window.runmatPage.failed),
                             null, { timeout: 240000, polling: 100 });
  const after = await page.evaluate(() => ({
    files: FS.readdir('/save').filter((n) => n !== '.' && n !== '..').sort(),
    marker: FS.analyzePath('/save/web-check-marker').exists ? FS.readFile('/save/web-check-marker', { encoding: 'utf8' }) : null,
  }));
  check('a stored file survives a reload', after.marker === 'kept', `before: ${before.join(' ')}; after: ${after.files.join(' ')}`);
  const gameFiles = before.filter((n) => n !== 'web-check-marker' && !n.endsWith('.tmp'));
  check('the game wrote its save, and it survives a reload',
        gameFiles.length > 0 && gameFiles.every((n) => after.files.includes(n)), gameFiles.join(' ') || 'no save file');
} catch (error) {
  check('the browser run', false, error.message);
} finally {
  if (context) await context.close();
  server.kill();
  fs.rmSync(userDataDir, { recursive: true, force: true });
}

const failed = results.filter((ok) => !ok).length;
console.log(`web-check: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
