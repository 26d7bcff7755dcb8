// Plays the web build in the system's chromium at a phone's size: the home screen comes up, consent
// is accepted, a round is played by touch until a goal is scored, the heads-up display counts it,
// and once the game has been told its writes are kept, the browser is killed and started again and
// the totals and the consent answer are still there (and after a reload). Saves screenshots and
// prints the page's figures.
//
//   node tests/web/browser_test.mjs SITE_DIR OUT_DIR
//
// Exit codes: 0 passed, 1 failed, 77 the browser cannot start here (the caller reports a skip).
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [siteArg, outDir] = process.argv.slice(2);
const site = siteArg && path.resolve(siteArg);
if (!site || !outDir) {
  console.error('usage: node browser_test.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const browserPath = process.env.KV_CHROMIUM || '/usr/bin/chromium';
const SCREEN = { w: 540, h: 960 };
// Every wait is bounded; these are far above what a working page needs.
const HOME_TIMEOUT_MS = 60000;
const ROUND_TIMEOUT_MS = 150000;

// --- A static server for the site, on loopback only ---------------------------------------------
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};
// A settings.json beside the page, when the test puts one there (the site itself has none).
let servedSettings = null;
const posts = [];
const server = http.createServer((req, res) => {
  let name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  if (name.endsWith('/')) name += 'index.html';
  if (req.method === 'POST') {
    // The game's server link, when the test names this server as its host: every request is
    // kept, and answered with a failure the game must handle.
    let body = '';
    req.on('data', (d) => { body += d; });
    req.on('end', () => {
      posts.push({ path: name, type: req.headers['content-type'] || '', length: body.length });
      res.writeHead(503, { 'Content-Type': 'text/plain' });
      res.end('busy');
    });
    return;
  }
  if (name === '/settings.json' && servedSettings !== null) {
    res.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-store' });
    res.end(servedSettings);
    return;
  }
  const file = path.join(site, path.normalize(name));
  if (!file.startsWith(site)) { res.writeHead(403); res.end(); return; }
  fs.readFile(file, (err, body) => {
    if (err) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    res.end(body);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// --- The browser ---------------------------------------------------------------------------------
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kickvane-browser-'));
const launchArgs = ['--mute-audio', '--autoplay-policy=user-gesture-required'];
// Chromium's sandbox refuses to run as root; anywhere else it stays on.
if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');
const launch = () => puppeteer.launch({ executablePath: browserPath, headless: true, userDataDir: profile, args: launchArgs });
let browser;
try {
  browser = await launch();
} catch (e) {
  console.log(`SKIP: the browser cannot start here (${browserPath}): ${e.message.split('\n')[0]}`);
  server.close();
  process.exit(77);
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const logLines = [];
let page, cdp;
let canvasBox = null;
const fingers = new Map();
// A phone-sized tab with touch, its console kept.
async function openPage() {
  page = await browser.newPage();
  page.on('console', (m) => logLines.push(m.text()));
  page.on('pageerror', (e) => logLines.push(`page error: ${e.message}`));
  await page.setViewport({ width: SCREEN.w, height: SCREEN.h, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  cdp = await page.target().createCDPSession();
  canvasBox = null;
  fingers.clear();
}
await openPage();

// --- Reading the game ----------------------------------------------------------------------------
async function dump() {
  const text = await page.evaluate(() => (window.kickvane && window.Module && Module._kv_scene_dump ? Module.UTF8ToString(Module._kv_scene_dump()) : ''));
  return text ? JSON.parse(text) : null;
}
// Every object as "path" -> {active, rect (screen, origin bottom left), text}.
function objects(scene) {
  const found = new Map();
  const walk = (o, prefix) => {
    const p = `${prefix}/${o.name}`;
    const entry = { active: o.activeInHierarchy };
    for (const c of o.components) {
      if (c.screenRect && !entry.rect) entry.rect = c.screenRect;
      if (typeof c.text === 'string') entry.text = c.text;
    }
    found.set(p, entry);
    for (const child of o.children) walk(child, p);
  };
  for (const s of scene ? scene.scenes : []) for (const root of s.objects) walk(root, '');
  return found;
}
function find(all, suffix) {
  for (const [p, o] of all) if (o.active && p.endsWith(suffix)) return o;
  return null;
}
async function waitFor(what, test, timeoutMs, everyMs = 100) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    const all = objects(await dump());
    const hit = test(all);
    if (hit) return hit;
    await sleep(everyMs);
  }
  throw new Error(`timed out waiting for ${what}`);
}

// --- Touching it, through the browser's own touch input -------------------------------------------
async function toPage(x, y) {
  if (!canvasBox) canvasBox = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }; });
  return { x: canvasBox.x + (x / SCREEN.w) * canvasBox.w, y: canvasBox.y + ((SCREEN.h - y) / SCREEN.h) * canvasBox.h };
}
async function touch(type, id, x, y) {
  // A gesture whose start was let go unplayed (advice drained before a round) is not finished either.
  if (type !== 'down' && !fingers.has(id)) return;
  const at = await toPage(x, y);
  if (type === 'up') fingers.delete(id); else fingers.set(id, { x: at.x, y: at.y, id });
  const cdpType = type === 'down' ? 'touchStart' : type === 'up' ? 'touchEnd' : 'touchMove';
  // The fingers still down after this change (touchEnd lists the ones that stay).
  const points = [...fingers.values()].map((p) => ({ x: p.x, y: p.y, id: p.id }));
  await cdp.send('Input.dispatchTouchEvent', { type: cdpType, touchPoints: points });
}
async function tap(rect) {
  const [x, y, w, h] = rect;
  await touch('down', 90, x + w / 2, y + h / 2);
  await sleep(60);
  await touch('up', 90, x + w / 2, y + h / 2);
}
async function tapObject(all, suffix) {
  const o = find(all, suffix);
  if (!o || !o.rect) throw new Error(`${suffix} is not on the screen`);
  await tap(o.rect);
}
// Plays the touches the game's bot advises, as a thumb on the glass would.
async function playAdvice() {
  const advice = JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._kv_touch_advice())));
  for (const e of advice) await touch(e.type, 1 + Number(e.id) % 8, e.x, e.y);
  return advice.length;
}
async function drainAdvice() { await page.evaluate(() => Module._kv_touch_advice()); }

const homeShown = (all) => find(all, '/HomeScreen/HomeUI/Play') && all;
const consentShown = (all) => find(all, '/PopupConsent/Content/Window/Panel/AgreeButton');

function siteSize() {
  let raw = 0, gz = 0;
  for (const name of fs.readdirSync(site)) {
    const body = fs.readFileSync(path.join(site, name));
    raw += body.length;
    gz += zlib.gzipSync(body, { level: 9 }).length;
  }
  return { raw, gz };
}
const mb = (n) => (n / (1024 * 1024)).toFixed(2);

try {
  // --- First visit: home, consent --------------------------------------------------------------
  await page.goto(`${origin}/?advice=1`);
  await waitFor('the consent question over the home screen', (all) => homeShown(all) && consentShown(all), HOME_TIMEOUT_MS, 20);
  const homeMs = await page.evaluate(() => performance.now());
  const startedMs = await page.evaluate(() => window.kickvane.startedMs);
  check(true, 'the home screen came up with the consent question');
  let all = objects(await dump());
  await tapObject(all, '/PopupConsent/Content/Window/Panel/AgreeButton');
  await waitFor('the consent question to close', (a) => !consentShown(a) && a, 10000);
  await sleep(500);
  await page.screenshot({ path: path.join(outDir, 'home.png') });

  // --- A round, played by touch --------------------------------------------------------------------
  // The bot misses now and then as a player does (about one round in fifty ends without a goal):
  // then it plays another from the result screen's Retry, as a player would, up to three rounds.
  await drainAdvice();
  all = objects(await dump());
  await tapObject(all, '/HomeScreen/HomeUI/Play');
  let hudGoals = 0, shot = false, settled = false, rounds = 0, touches = 0;
  let botGoals = -1, roundGoals = -1, frameMs = 0, allGoals = 0;
  // The bot says "round N: goals G ..." on the page's log when a round settles, a moment before it
  // would advise pressing Retry: from then on its advice is no longer played.
  const settledLines = () => logLines.filter((l) => /^round \d+: goals \d+/.test(l));
  while (rounds < 3) {
    rounds += 1;
    await waitFor('the round to start', (a) => find(a, '/GoalScored'), 15000);
    await page.evaluate(() => Module._kv_reset_frame_costs());
    hudGoals = 0;
    settled = false;
    const until = Date.now() + ROUND_TIMEOUT_MS;
    let lastLook = 0, lastTouch = 0;
    while (Date.now() < until) {
      if (settledLines().length >= rounds) { settled = true; break; }
      const played = await playAdvice();
      touches += played;
      if (played) lastTouch = Date.now();
      // Reading the scene takes a while: never between the touches of one gesture.
      if (fingers.size === 0 && Date.now() - lastTouch > 300 && Date.now() - lastLook > 500) {
        lastLook = Date.now();
        const a = objects(await dump());
        const label = find(a, '/GoalScored');
        const m = label && /(\d+)/.exec(label.text || '');
        if (m) hudGoals = Math.max(hudGoals, Number(m[1]));
        if (hudGoals >= 1 && !shot) {
          shot = true;
          await page.screenshot({ path: path.join(outDir, 'round-goal.png') });
        }
      }
      await sleep(8);
    }
    frameMs = await page.evaluate(() => Module._kv_mean_frame_ms());
    botGoals = settled ? Number(/goals (\d+)/.exec(settledLines()[rounds - 1])[1]) : -1;
    const atEnd = await waitFor('the result screen', (a) => find(a, '/Retry') && a, 10000).catch(() => new Map());
    const score = find(atEnd, '/ScoreText');
    roundGoals = score ? Number(score.text) : -1;
    allGoals += Math.max(roundGoals, 0);
    if (!settled || botGoals !== 0 || rounds === 3) break;
    // The bot's own next touches press Retry (and close an advertisement that may come first).
    console.log(`     round ${rounds} ended without a goal; the bot plays another`);
    const retryBy = Date.now() + 60000;
    while (Date.now() < retryBy) {
      await playAdvice();
      if (fingers.size === 0) {
        const a = objects(await dump());
        if (!find(a, '/Retry') && find(a, '/GoalScored')) break;
      }
      await sleep(50);
    }
  }
  console.log(`     ${touches} touch events played in ${rounds} round(s)`);
  check(hudGoals >= 1, `a goal was scored by touch and the HUD counts it (GOALS ${hudGoals})`);
  check(settled, 'the round came to its result');
  check(roundGoals === botGoals && roundGoals >= hudGoals,
        `the result shows the round's goals (${roundGoals}; the HUD last read ${hudGoals}, the game counted ${botGoals})`);
  const memory = await page.evaluate(() => ({
    js: performance.memory ? performance.memory.usedJSHeapSize : 0,
    wasm: Module.HEAPU8 ? Module.HEAPU8.length : 0,
  }));
  // --- A killed browser: what the game was told is kept survives --------------------------------
  // The page copies the save folder to IndexedDB after each store write and tells the game when
  // the copy has committed. Once every write is kept the browser is killed outright (no unload,
  // no last copy) and started again on the same profile.
  const progress = async () => JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._kv_save_progress())));
  let saves = await progress();
  const keptBy = Date.now() + 10000;
  while (!(saves.handed > 0 && saves.kept === saves.handed) && Date.now() < keptBy) {
    await sleep(5);
    saves = await progress();
  }
  check(saves.handed > 0 && saves.kept === saves.handed && saves.failures === 0,
        `every store write of the round is acknowledged as kept in IndexedDB (${saves.kept} of ${saves.handed}, ${saves.failures} refused)`);
  browser.process().kill('SIGKILL');
  await new Promise((resolve) => { if (browser.process().exitCode !== null || browser.process().signalCode) resolve(); else browser.process().once('exit', resolve); });
  browser = await launch();
  await openPage();
  await page.goto(`${origin}/?advice=1`);
  all = await waitFor('the home screen after the browser was killed', homeShown, HOME_TIMEOUT_MS);
  await sleep(2500);
  all = objects(await dump());
  check(!consentShown(all), 'after the browser was killed the consent question is not asked again');
  const total = find(all, '/HomeScreen/HomeUI/Stats/TotalGoals');
  check(total && Number(total.text) === allGoals, `after the browser was killed the total goals read ${total && total.text} (played: ${allGoals})`);

  // --- Reload: the save survives a reload as well ----------------------------------------------
  await page.reload();
  canvasBox = null;
  all = await waitFor('the home screen after the reload', homeShown, HOME_TIMEOUT_MS);
  await sleep(1500);
  all = objects(await dump());
  const reloaded = find(all, '/HomeScreen/HomeUI/Stats/TotalGoals');
  check(!consentShown(all) && reloaded && Number(reloaded.text) === allGoals,
        `after a reload the consent answer holds and the total goals read ${reloaded && reloaded.text}`);

  // --- Shop and options --------------------------------------------------------------------------
  await tapObject(all, '/HomeScreen/HomeUI/Shop');
  await sleep(1500);
  await page.screenshot({ path: path.join(outDir, 'shop.png') });
  await page.keyboard.press('Escape');
  await waitFor('the home screen after the shop', (a) => find(a, '/HomeScreen/HomeUI/Setting') && a, 10000);
  await sleep(800);
  all = objects(await dump());
  await tapObject(all, '/HomeScreen/HomeUI/Setting');
  await sleep(1500);
  await page.screenshot({ path: path.join(outDir, 'options.png') });
  const optionsShown = (a) => find(a, '/OptionUI');
  check(!!optionsShown(objects(await dump())), 'the options screen opened from its button');
  // The browser's back gesture is the game's back key.
  await page.evaluate(() => history.back());
  const closed = await waitFor('the options screen to close on the back gesture', (a) => !optionsShown(a) && a, 10000)
    .then(() => true, () => false);
  check(closed, 'the browser\'s back gesture closes the options screen');

  // --- A second tab must not write the same save ------------------------------------------------
  const second = await browser.newPage();
  await second.goto(`${origin}/`);
  const refusal = await second.waitForFunction(
    () => /already open in another tab/.test(document.getElementById('message').textContent) && !window.kickvane,
    { timeout: 15000 }).then(() => true, () => false);
  check(refusal, 'a second tab refuses to start and says the game is open in another tab');
  await second.close();

  // --- A second visit without the network --------------------------------------------------------
  await page.setOfflineMode(true);
  await page.reload();
  canvasBox = null;
  const offline = await waitFor('the home screen offline', homeShown, HOME_TIMEOUT_MS).then(() => true, () => false);
  check(offline, 'with the network off, a reload still starts the game (from the service worker)');
  if (offline) {
    const totalIs = (a) => { const t = find(a, '/HomeScreen/HomeUI/Stats/TotalGoals'); return t && Number(t.text) === allGoals; };
    const kept = await waitFor('the totals offline', totalIs, 10000).then(() => true, () => false);
    check(kept, 'offline, the total goals still read the round\'s goals');
  }
  await page.setOfflineMode(false);

  // --- A settings.json beside the page replaces the built-in defaults ----------------------------
  const defaults = JSON.parse(fs.readFileSync(new URL('../../assets/settings.default.json', import.meta.url)));
  // The page's own loopback host as the game server: plain http is allowed there.
  defaults.server = { ...defaults.server, gameHost: origin, serverKey: '0123456789abcdef0123456789abcdef' };
  servedSettings = JSON.stringify(defaults);
  logLines.length = 0;
  await page.reload();
  await waitFor('the home screen with the page\'s settings', homeShown, HOME_TIMEOUT_MS);
  check(logLines.some((l) => l.includes('Settings read from /kickvane/settings.json')),
        'a settings.json beside the page is the settings file the game reads');
  const until503 = Date.now() + 15000;
  while (!posts.length && Date.now() < until503) await sleep(100);
  check(posts.length > 0 && posts.every((p) => p.type.startsWith('application/json') && p.length > 0),
        `the game's requests reach its server through the browser's HTTP (${posts.length}, first to ${posts[0] && posts[0].path})`);
  await sleep(1000);
  check(!!find(objects(await dump()), '/HomeScreen/HomeUI/Play'), 'a server answering 503 leaves the game on its home screen');
  servedSettings = null;

  // --- A browser that refuses the save: the player is told ---------------------------------------
  // With the site's storage quota at one byte, the start's first store write cannot be copied to
  // IndexedDB; the game hears the refusal and shows "Progress not saved" with the browser's reason.
  await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
  await page.reload();
  canvasBox = null;
  const saysNoRoom = (a) => [...a.values()].some((o) => o.active && typeof o.text === 'string' && o.text.includes('no room left for this site'));
  const told = await waitFor('the failed-save popup', (a) => saysNoRoom(a) && a, HOME_TIMEOUT_MS).then(() => true, () => false);
  await sleep(1000);  // the popup's opening fade
  await page.screenshot({ path: path.join(outDir, 'save-refused.png') });
  saves = await progress();
  check(told && saves.failures > 0 && saves.kept < saves.handed,
        `a save the browser refuses is told to the player (${saves.failures} refused: "${saves.lastFailure}")`);
  await cdp.send('Storage.overrideQuotaForOrigin', { origin });

  const size = siteSize();
  const figures = {
    siteMB: mb(size.raw), siteGzipMB: mb(size.gz),
    pageStartMs: Math.round(startedMs), homeMs: Math.round(homeMs),
    // The splash fades in (1 + 1.5 s), holds 1.5 s and fades out (1 s) whatever the machine.
    homeWithoutSplashHoldMs: Math.round(homeMs - 5000),
    roundFrameMs: Number(frameMs.toFixed(3)),
    jsHeapMB: mb(memory.js), wasmHeapMB: mb(memory.wasm),
  };
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log('figures:', JSON.stringify(figures));
} catch (e) {
  check(false, e.message);
  await page.screenshot({ path: path.join(outDir, 'failure.png') }).catch(() => {});
} finally {
  fs.writeFileSync(path.join(outDir, 'console.log'), logLines.join('\n') + '\n');
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
if (failures.length) {
  console.log(`browser test: ${failures.length} failed (page log in ${path.join(outDir, 'console.log')})`);
  process.exit(1);
}
console.log('browser test: passed');
