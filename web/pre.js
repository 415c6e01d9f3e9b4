// Runs before the game starts, in the page and under node.
//
// In the page: the game's options from the address, the canvas at the window's size, the profile's
// folder kept in IndexedDB, fullscreen and sound on the first tap.
// Under node (tests/web/replays.mjs): the working folder is mounted, so paths given on the command
// line (--replay, --dump, --prefs) name the same files as they would for the native game.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var isNode = typeof process === 'object' && typeof process.versions === 'object' &&
               typeof process.versions.node === 'string';
  Module.preRun = Module.preRun || [];

  if (isNode) {
    Module.preRun.push(function () {
      var cwd = process.cwd();
      FS.mkdirTree(cwd);
      FS.mount(NODEFS, { root: cwd }, cwd);
      FS.chdir(cwd);
    });
    return;
  }

  // Options that name no file, and only these, may come from the address: ?scene=Level2&seed=4.
  // Each goes in as one "--name=value" word, so a value can never become an option of its own.
  var fromAddress = { scene: 'value', ads: 'value', seed: 'value', frames: 'value', verbose: 'flag', strict: 'flag' };
  var args = [];
  var query = new URLSearchParams(window.location.search);
  query.forEach(function (value, name) {
    var kind = fromAddress[name];
    if (kind === 'flag') args.push('--' + name);
    else if (kind === 'value' && value !== '') args.push('--' + name + '=' + value);
    else console.warn('ignored option from the address: ' + name);
  });
  var clamp = function (v, lo, hi) { return Math.max(lo, Math.min(hi, Math.round(v))); };
  // CSS pixels: the game asks for a high-DPI drawable, which is these times the pixel ratio.
  args.push('--width=' + clamp(window.innerWidth, 320, 7680));
  args.push('--height=' + clamp(window.innerHeight, 240, 4320));
  Module.arguments = args;

  // The profile's folder ($HOME/.local/share/orbrunner) lives in IndexedDB between visits: loaded
  // before the game starts, stored after every frame that saved something and when the page hides.
  var profileDir = '/home/web_user/.local/share/orbrunner';
  var saving = false, again = false, mounted = false;
  Module.orbSaveProfile = function () {
    if (!mounted) return;
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.error('cannot store the profile: ' + err);
      if (again) { again = false; Module.orbSaveProfile(); }
    });
  };
  Module.preRun.push(function () {
    FS.mkdirTree(profileDir);
    FS.mount(IDBFS, {}, profileDir);
    addRunDependency('profile');
    FS.syncfs(true, function (err) {
      if (err) console.error('cannot load the profile: ' + err);
      // How many files came back from IndexedDB (the browser test checks a reload keeps the profile).
      Module.orbProfileFilesAtStart = FS.readdir(profileDir).filter(function (n) { return n !== '.' && n !== '..'; }).length;
      mounted = true;
      removeRunDependency('profile');
    });
  });
  window.addEventListener('pagehide', function () { Module.orbSaveProfile(); });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.orbSaveProfile();
  });

  // A browser starts sound and fullscreen only from a tap: the first one does both.
  var firstTap = function () {
    window.removeEventListener('pointerdown', firstTap, true);
    window.removeEventListener('keydown', firstTap, true);
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
    var page = document.documentElement;
    var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    if (coarse && page.requestFullscreen && !document.fullscreenElement) {
      page.requestFullscreen().catch(function () {});
    }
  };
  window.addEventListener('pointerdown', firstTap, true);
  window.addEventListener('keydown', firstTap, true);

  // The first drawn frame, for the page and its tests.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    requestAnimationFrame(function () {
      Module.firstFrameMs = performance.now();
      document.body.setAttribute('data-running', '1');
    });
  });
})();
