// Plays every shipped replay (tests/replays/*.json) in the web build under node, headless, and checks
// the state it ends in against the replay's own "expect" block, as the native ReplayTest does.
//
//   node tests/web/replays.mjs [--game build/web/game.js] [--jobs N] [--native build/release/game]
//                              [--only NAME]...
//
// Run from the repository's top folder: the game sees the working folder (web/pre.js mounts it), so
// the replay and dump paths are relative ones. With --native, the native game plays each replay too
// and the two dumps are compared (reported, not a failure: libm's sin/cos differ in the last bits).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const args = process.argv.slice(2);
let game = 'build/web/game.js';
let native = '';
let jobs = Math.max(1, Math.min(4, os.cpus().length));
const only = [];
for (let i = 0; i < args.length; ++i) {
  const a = args[i];
  const next = () => {
    if (i + 1 >= args.length) throw new Error(`${a} needs a value`);
    return args[++i];
  };
  if (a === '--game') game = next();
  else if (a === '--native') native = next();
  else if (a === '--jobs') jobs = Math.max(1, parseInt(next(), 10) || 1);
  else if (a === '--only') only.push(next());
  else {
    console.error(`replays: unknown argument ${a}`);
    process.exit(2);
  }
}
if (!fs.existsSync(game)) {
  console.error(`replays: ${game} is missing (build it with scripts/web)`);
  process.exit(2);
}

const replayDir = 'tests/replays';
// Replays known to end otherwise on the web, with the reason (tests/web/known-differences.txt).
const known = new Map();
for (const line of fs.readFileSync('tests/web/known-differences.txt', 'utf8').split('\n')) {
  const m = line.match(/^([^#\s]\S*)\s+(.*)$/);
  if (m) known.set(m[1], m[2].trim());
}
const outDir = path.join(path.dirname(game), 'replay-dumps');
fs.rmSync(outDir, { recursive: true, force: true });
fs.mkdirSync(outDir, { recursive: true });
let names = fs.readdirSync(replayDir).filter((f) => f.endsWith('.json')).sort();
if (only.length) names = names.filter((n) => only.some((o) => n.startsWith(o)));
names = names.filter((n) => !(known.get(n.replace(/\.json$/, '')) || '').startsWith('skip:'));
// The web navigates on the portable backend: a replay with a portable twin is played as the twin.
const portableDir = path.join(replayDir, 'portable');
const fileOf = (n) => (fs.existsSync(path.join(portableDir, n)) ? path.join(portableDir, n) : path.join(replayDir, n));

function run(command, argv) {
  return new Promise((resolve) => {
    const started = process.hrtime.bigint();
    const child = spawn(command, argv, { stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    child.stdout.on('data', (d) => (out += d));
    child.stderr.on('data', (d) => (out += d));
    child.on('close', (code, signal) =>
      resolve({ code: code ?? 128, signal, out, ms: Number(process.hrtime.bigint() - started) / 1e6 }));
  });
}

function labelOf(dump, p) {
  return (dump.labels || []).find((l) => l.path === p);
}

// What the dump misses of the replay's "expect" block, one line each.
function check(dump, expect) {
  const bad = [];
  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
  if ('scene' in expect && dump.scene !== expect.scene) bad.push(`scene is ${dump.scene}, expected ${expect.scene}`);
  if ('timeScale' in expect && !same(dump.timeScale, expect.timeScale))
    bad.push(`timeScale is ${dump.timeScale}, expected ${expect.timeScale}`);
  for (const [p, text] of Object.entries(expect.labels || {})) {
    const l = labelOf(dump, p);
    if (!l) bad.push(`no label ${p}`);
    else if (!l.visible || l.text !== text) bad.push(`label ${p} is ${JSON.stringify(l.text)}${l.visible ? '' : ' (hidden)'}`);
  }
  for (const [p, prefix] of Object.entries(expect.labelsStartWith || {})) {
    const l = labelOf(dump, p);
    if (!l) bad.push(`no label ${p}`);
    else if (!l.visible || !String(l.text).startsWith(prefix))
      bad.push(`label ${p} is ${JSON.stringify(l.text)}${l.visible ? '' : ' (hidden)'}, expected it to start with ${JSON.stringify(prefix)}`);
  }
  for (const [key, value] of Object.entries(expect.preferences || {}))
    if (!same((dump.preferences || {})[key], value)) bad.push(`preference ${key} is ${(dump.preferences || {})[key]}, expected ${value}`);
  for (const line of expect.logContains || [])
    if (!(dump.log || []).includes(line)) bad.push(`the log lacks ${JSON.stringify(line)}`);
  if ('adsShown' in expect) {
    const shown = (dump.adRequests || []).filter((r) => r.shown).length;
    if (shown !== expect.adsShown) bad.push(`${shown} ads shown, expected ${expect.adsShown}`);
  }
  for (const line of dump.log || []) if (String(line).startsWith('error:')) bad.push(`logged ${line}`);
  return bad;
}

async function playOne(name) {
  const file = fileOf(name);
  const replay = JSON.parse(fs.readFileSync(file, 'utf8'));
  const base = name.replace(/\.json$/, '');
  const extra = replay.ads ? [`--ads=${replay.ads}`] : [];
  const webDump = path.join(outDir, `${base}.web.json`);
  const web = await run(process.execPath,
    ['--no-experimental-fetch', game, '--headless', `--replay=${file}`, `--dump=${webDump}`, ...extra]);
  const result = { name: file === path.join(replayDir, name) ? name : `${name} (portable twin)`, ms: web.ms, problems: [], known: known.get(base) };
  if (web.code !== 0) result.problems.push(`exit status ${web.code}${web.signal ? ` (${web.signal})` : ''}:\n${web.out.trim()}`);
  else if (!fs.existsSync(webDump)) result.problems.push('no dump written');
  else result.problems.push(...check(JSON.parse(fs.readFileSync(webDump, 'utf8')), replay.expect || {}));
  if (native && fs.existsSync(webDump)) {
    const nativeDump = path.join(outDir, `${base}.native.json`);
    const n = await run(native, ['--headless', '--nav=portable', `--replay=${file}`, `--dump=${nativeDump}`, ...extra]);
    result.nativeMs = n.ms;
    // The one line that names where the assets are (/assets in the page) does not count.
    const plain = (f) => {
      const d = JSON.parse(fs.readFileSync(f, 'utf8'));
      d.log = (d.log || []).filter((l) => !String(l).startsWith('assets: '));
      return JSON.stringify(d);
    };
    result.identical = n.code === 0 && plain(nativeDump) === plain(webDump);
  }
  return result;
}

const results = [];
let next = 0;
await Promise.all(Array.from({ length: Math.min(jobs, names.length) }, async () => {
  while (next < names.length) {
    const r = await playOne(names[next++]);
    results.push(r);
    const same = native ? (r.identical ? ', dump identical to native' : ', dump differs from native') : '';
    const tag = r.known ? (r.problems.length ? 'known' : 'ok  ') : (r.problems.length ? 'FAIL' : 'ok  ');
    const note = r.known ? (r.problems.length ? `; known on the web: ${r.known}` : '; listed as known but passes now: take it off tests/web/known-differences.txt') : '';
    console.log(`${tag} ${r.name} (${(r.ms / 1000).toFixed(2)} s${same}${note})`);
    for (const p of r.problems) console.log(`     ${p.replace(/\n/g, '\n     ')}`);
  }
}));

const failed = results.filter((r) => r.problems.length && !r.known);
const knownMissed = results.filter((r) => r.problems.length && r.known);
const total = (k) => results.reduce((s, r) => s + (r[k] || 0), 0);
console.log(`replays: ${results.length - failed.length - knownMissed.length} of ${results.length} met their expectations in the web build, ` +
            `${knownMissed.length} known to end otherwise there, ${failed.length} failed (${(total('ms') / 1000).toFixed(1)} s of runs)`);
if (native) {
  const identical = results.filter((r) => r.identical).length;
  console.log(`replays: ${identical} of ${results.length} dumps identical to native (native ${(total('nativeMs') / 1000).toFixed(1)} s of runs)`);
}
if (!results.length) {
  console.error('replays: no replay found');
  process.exit(1);
}
process.exit(failed.length ? 1 : 0);
