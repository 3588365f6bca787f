#!/usr/bin/env node
// Plays the browser build in headless Chromium and prints what a player's
// machine pays for it: the time from page load to the first frame, frames
// per second and CPU (all of Chromium's processes, in % of one core) over a
// run, and the same while the page has no focus and after it has it again.
//
//   page_bench.js SITE [SECONDS] [--isolated]
//
// SITE is the page's folder (index.html, the JavaScript, the wasm, the data);
// it is served on 127.0.0.1, with the cross-origin isolation headers when
// --isolated is given (the worker build needs them). Frames are counted where
// they reach the canvas (putImageData), so any page of the game will do. It
// fails when the page does not wake once it has the focus again.
// playwright-core is found by node's module path (NODE_PATH).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

function serve(site, isolated) {
  const server = http.createServer((request, response) => {
    const name = path.normalize(decodeURIComponent(request.url.split('?')[0])).replace(/^\/+/, '');
    const file = path.join(site, name || 'index.html');
    if (!file.startsWith(path.resolve(site) + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' };
    if (isolated) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
    }
    response.writeHead(200, headers).end(fs.readFileSync(file));
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Clock ticks of CPU used by a process and all its descendants.
function treeTicks(root) {
  const parent = {};
  const ticks = {};
  for (const pid of fs.readdirSync('/proc').filter(d => /^\d+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent[pid] = fields[1];
      ticks[pid] = Number(fields[11]) + Number(fields[12]);
    } catch (e) {
      // The process ended while the list was read.
    }
  }
  const inTree = pid => {
    for (let p = pid; p && p !== '0'; p = parent[p]) if (p === String(root)) return true;
    return false;
  };
  return Object.keys(ticks).filter(inTree).reduce((sum, pid) => sum + ticks[pid], 0);
}

const TICKS_PER_SECOND = 100;

// The browser that playwright started: this process's child running Chromium.
function browserProcess() {
  return fs.readdirSync('/proc').filter(d => /^\d+$/.test(d)).find(pid => {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      return stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1] === String(process.pid) &&
          fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('chrom');
    } catch (e) {
      return false;
    }
  });
}

// The frames so far; a page whose thread never returns to its event loop
// answers never, and fails here.
function framesNow(page) {
  const hung = new Promise((_, reject) =>
    setTimeout(() => reject(new Error('the page stopped answering')), 10000).unref());
  return Promise.race([page.evaluate(() => window.framesPresented), hung]);
}

async function measure(page, browserPid, seconds) {
  const frames0 = await framesNow(page);
  const ticks0 = treeTicks(browserPid);
  const start = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const frames1 = await framesNow(page);
  const wall = (Date.now() - start) / 1000;
  const cpu = (treeTicks(browserPid) - ticks0) / TICKS_PER_SECOND / wall;
  return { fps: (frames1 - frames0) / wall, cpu: Math.round(cpu * 100) };
}

async function main() {
  const args = process.argv.slice(2).filter(a => a !== '--isolated');
  const [site, seconds = '10'] = args;
  if (!site) throw new Error('usage: page_bench.js SITE [SECONDS] [--isolated]');
  const server = await serve(path.resolve(site), process.argv.includes('--isolated'));
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true });
  try {
    const browserPid = browserProcess();
    const page = await browser.newPage();
    await page.addInitScript(() => {
      window.framesPresented = 0;
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function () {
        window.framesPresented++;
        return put.apply(this, arguments);
      };
    });
    const errors = [];
    page.on('console', m => m.type() === 'error' && errors.push(m.text()));
    page.on('pageerror', e => errors.push(String(e)));
    const loaded = Date.now();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => window.framesPresented > 0, null, { timeout: 60000 });
    console.log(`first frame: ${Date.now() - loaded} ms after the page was asked for`);
    await page.click('canvas');
    await page.keyboard.press('z', { delay: 200 });
    const run = await measure(page, browserPid, Number(seconds));
    console.log(`playing: ${run.fps.toFixed(2)} fps, CPU ${run.cpu} % of a core`);
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    const blurred = await measure(page, browserPid, 3);
    console.log(`without focus: ${blurred.fps.toFixed(2)} fps, CPU ${blurred.cpu} % of a core`);
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    const again = await measure(page, browserPid, 3);
    console.log(`focused again: ${again.fps.toFixed(2)} fps, CPU ${again.cpu} % of a core`);
    console.log(`console errors: ${errors.length ? errors.join(' | ') : 'none'}`);
    // A page whose program never gave it a turn while frozen never hears of
    // the focus coming back.
    if (again.fps < 1) throw new Error('the page did not wake when it had the focus again');
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch(error => {
  console.error(error.message || error);
  process.exit(1);
});
