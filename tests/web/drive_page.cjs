// Plays the page in Debian's Chromium, headless, through playwright-core, and
// writes what it saw to OUT for browser_play.py to check:
//   node drive_page.cjs URL OUT
// OUT/<name>.rgba are the canvas's pixels (640 x 480, RGBA) at the moments
// named; OUT/DEBUG.TXT is the game's log from the page's file system;
// OUT/page.png is the whole page; OUT/result.json holds the figures, the
// console's errors and the faults met while playing. TMPDIR is a folder of
// the caller's, which the browser must leave empty.
'use strict';

const { chromium } = require('playwright-core');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

const [url, out] = process.argv.slice(2);
const WIDTH = 640;
const HEIGHT = 480;
// The centre line's cell, and the course below the score lines.
const CENTRE = { left: 256, top: 230, right: 460, bottom: 258 };
const COURSE = { left: 0, top: 96, right: WIDTH, bottom: HEIGHT };
const FPS_SECONDS = 10;
const STEP_MS = 1000 / 120;
// Lanes 2, 1, 2, 0, 2, ...: each jump stays on the course.
const JUMP_KEYS = ['s', 'd', 'z', 'c'];

const result = { faults: [], consoleErrors: [], transferBytes: 0, jumps: [0, 0] };

function fault(text) {
  result.faults.push(text);
}

function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// The processes whose command line names the profile: the browser and its
// helpers, and no one else's.
function processesOf(profile) {
  const found = [];
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      if (fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(profile)) found.push(pid);
    } catch (e) {
      // Gone while we looked.
    }
  }
  return found;
}

// CPU seconds the processes used so far, user and system.
function cpuSeconds(pids) {
  const tick = 100;
  let total = 0;
  for (const pid of pids) {
    try {
      const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      total += (Number(fields[11]) + Number(fields[12])) / tick;
    } catch (e) {
      // Gone while we looked.
    }
  }
  return total;
}

async function canvasPixels(page, box = { left: 0, top: 0, right: WIDTH, bottom: HEIGHT }) {
  const data = await page.evaluate((b) => {
    const canvas = document.getElementById('canvas');
    const pixels = canvas.getContext('2d').getImageData(b.left, b.top, b.right - b.left,
                                                        b.bottom - b.top).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 8192) {
      text += String.fromCharCode.apply(null, pixels.subarray(i, i + 8192));
    }
    return btoa(text);
  }, box);
  return Buffer.from(data, 'base64');
}

function whitePixels(pixels) {
  let count = 0;
  for (let i = 0; i < pixels.length; i += 4) {
    if (pixels[i] === 255 && pixels[i + 1] === 255 && pixels[i + 2] === 255) count++;
  }
  return count;
}

async function frames(page) {
  return page.evaluate(() => window.tovakFrames.count);
}

// Waits until test(pixels of box) holds, for at most seconds; false if never.
async function waitFor(page, box, test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (test(await canvasPixels(page, box))) return true;
    await page.waitForTimeout(STEP_MS);
  }
  return false;
}

async function save(page, name) {
  fs.writeFileSync(path.join(out, name + '.rgba'), await canvasPixels(page));
}

// The key goes down, and up once the box shows something else than before.
async function press(page, key, box, seconds) {
  const before = await canvasPixels(page, box);
  await page.keyboard.down(key);
  const shown = await waitFor(page, box, (now) => !now.equals(before), seconds);
  await page.keyboard.up(key);
  return shown;
}

async function measure(page, profile) {
  const pids = processesOf(profile);
  const cpuBefore = cpuSeconds(pids);
  const framesBefore = await frames(page);
  const started = Date.now();
  await page.waitForTimeout(FPS_SECONDS * 1000);
  const seconds = (Date.now() - started) / 1000;
  result.fps = ((await frames(page)) - framesBefore) / seconds;
  result.cpuPercent = (100 * (cpuSeconds(pids) - cpuBefore)) / seconds;
}

// Z, the count, then jumps until the game is over (a hole, or the time).
async function playRun(page, run) {
  const title = await canvasPixels(page, CENTRE);
  if (!(await press(page, 'z', CENTRE, 5))) return fault(`run ${run}: Z showed no count`);
  await save(page, `ready-${run}`);
  if (!(await waitFor(page, CENTRE, (c) => whitePixels(c) === 0, 3))) {
    return fault(`run ${run}: the count never ended`);
  }
  for (let jump = 0; ; jump++) {
    if (whitePixels(await canvasPixels(page, CENTRE)) > 0) break;
    const key = JUMP_KEYS[jump % JUMP_KEYS.length];
    if (!(await press(page, key, COURSE, 2))) {
      if (whitePixels(await canvasPixels(page, CENTRE)) > 0) break;
      return fault(`run ${run}: ${key.toUpperCase()} showed no jump`);
    }
    result.jumps[run - 1]++;
    // The jump's ten frames, and the landing.
    await page.waitForTimeout(250);
  }
  await save(page, `gameover-${run}`);
  // The title's line again: the same white ink over whichever course.
  const back = await waitFor(page, CENTRE, (c) => whitePixels(c) === whitePixels(title), 10);
  if (!back) fault(`run ${run}: the title did not come back after the game over`);
}

// A browser without WebAssembly is told so in the page, not left blank.
async function checkWithoutWasm(context) {
  const page = await context.newPage();
  await page.addInitScript(() => delete window.WebAssembly);
  await page.goto(url);
  const problem = page.locator('#problem');
  await problem.waitFor({ state: 'visible', timeout: 10000 }).catch(() => {});
  const text = (await problem.isVisible()) ? await problem.textContent() : '';
  if (!text.includes('lacks WebAssembly')) fault(`without WebAssembly the page says: '${text}'`);
  await page.close();
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tovak-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    viewport: { width: 1300, height: 1040 },
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const page = context.pages()[0] || (await context.newPage());
    page.on('console', (m) => m.type() === 'error' && result.consoleErrors.push(m.text()));
    page.on('pageerror', (e) => result.consoleErrors.push(String(e)));
    page.on('requestfinished', async (request) => {
      const sizes = await request.sizes();
      result.transferBytes += sizes.responseBodySize + sizes.responseHeadersSize;
    });
    await page.goto(url);
    await page.waitForFunction(() => window.tovakFrames.count > 30, null, { timeout: 30000 });
    result.firstFrameMs = await page.evaluate(() => window.tovakFrames.first);
    result.canvasCss = await page.evaluate(() => {
      const style = getComputedStyle(document.getElementById('canvas'));
      return [style.width, style.height, style.imageRendering];
    });
    await page.click('#canvas');
    await save(page, 'title');
    await page.screenshot({ path: path.join(out, 'page.png') });
    await measure(page, profile);
    await playRun(page, 1);
    await playRun(page, 2);
    const log = await page.evaluate(() => Array.from(Module.FS.readFile('/DEBUG.TXT')));
    fs.writeFileSync(path.join(out, 'DEBUG.TXT'), Buffer.from(log));
    await checkWithoutWasm(context);
  } catch (e) {
    fault(String(e.stack || e));
  } finally {
    await context.close();
    const left = processesOf(profile);
    if (left.length) {
      fault(`processes left after closing: ${left.join(' ')}`);
      left.forEach((pid) => process.kill(Number(pid), 'SIGKILL'));
    }
    fs.rmSync(profile, { recursive: true, force: true });
    // The browser's temporary files go where TMPDIR says, a folder of ours.
    const files = fs.readdirSync(os.tmpdir());
    if (files.length) fault(`left in the temporary folder: ${files.join(' ')}`);
    fs.writeFileSync(path.join(out, 'result.json'), JSON.stringify(result, null, 1));
  }
}

// Exits even where a browser left behind would keep node waiting.
main().then(() => process.exit(0));
