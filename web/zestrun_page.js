// The page around the game: the loading screen, the console, sound unlocking, touch.
//
// Loaded before zestrun.js (Emscripten's loader), it sets up `Module`, which that loader reads.
(function () {
  "use strict";
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");
  const marks = { start: performance.now() };

  // Every audio context the game makes (Emscripten's OpenAL makes one), so that the page can wake it: browsers
  // start audio suspended until a gesture, and suspend it again when the page is hidden.
  const contexts = [];
  for (const name of ["AudioContext", "webkitAudioContext"]) {
    const Original = window[name];
    if (!Original) continue;
    window[name] = class extends Original {
      constructor(...args) {
        super(...args);
        contexts.push(this);
      }
    };
  }
  function wakeSound() {
    for (const c of contexts) if (c.state === "suspended") c.resume().catch(() => {});
  }
  for (const type of ["pointerdown", "pointerup", "touchend", "keydown"]) window.addEventListener(type, wakeSound, true);
  document.addEventListener("visibilitychange", () => {
    for (const c of contexts) {
      if (document.hidden) c.suspend().catch(() => {});
      else c.resume().catch(() => {});
    }
  });

  // Over the canvas a touch is the game's finger only: no scroll, zoom, pull-to-refresh, or double-tap zoom.
  for (const type of ["touchstart", "touchmove", "touchend", "gesturestart"]) {
    canvas.addEventListener(type, (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });
  }

  function show(text, done, total) {
    status.textContent = text;
    if (total > 0) fill.style.width = Math.round((100 * done) / total) + "%";
  }

  window.zestrunPage = {
    marks,
    // The state of each audio context ("suspended" until the first gesture), for the tests.
    audioStates: () => contexts.map((c) => c.state),
    // The game drew its first frame: the loading screen fades out.
    started() {
      marks.firstFrame = performance.now();
      fill.style.width = "100%";
      loading.classList.add("gone");
      setTimeout(() => { loading.style.display = "none"; }, 350);
    },
  };

  window.zestrun = {
    // One console command in, its JSON answer out as text (the console of `zestrun --headless`).
    console(line) {
      if (!window.zestrun.ready) return JSON.stringify({ ok: false, error: "the game has not started" });
      return Module.ccall("zestrun_console", "string", ["string"], [String(line)]);
    },
    ready: false,
  };

  window.Module = {
    canvas,
    print: (text) => console.log(text),
    // The game's log goes to standard error; only its errors are the page's errors.
    printErr: (text) => (/\bERROR\b/.test(text) ? console.error(text) : console.log(text)),
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
      if (m) show("Loading… " + Math.round(m[1] / 1048576 * 10) / 10 + " of " +
                  Math.round(m[2] / 1048576 * 10) / 10 + " MB", Number(m[1]), Number(m[2]));
      else if (text) show(text.replace(/\.\.\.$/, "…"), 0, 0);
    },
    monitorRunDependencies(left) {
      if (left === 0) show("Starting…", 1, 1);
    },
    onRuntimeInitialized() {
      marks.runtime = performance.now();
      window.zestrun.ready = true;
    },
    onAbort(what) {
      show("The game stopped: " + what, 0, 0);
      loading.classList.remove("gone");
      loading.style.display = "";
    },
  };
  window.addEventListener("error", (e) => show("The game stopped: " + e.message, 0, 0));
})();
