// Assertions: a programmer's mistake stops at once, in the place that names the fix.
//
//   ZESTRUN_ASSERT(menu, "the start menu is not wired: GameScene must hand it to Menus before Start");
//
// A mis-wired scene, a missing reference or a broken invariant is a bug in the code, never bad input: outside input
// (a file, a remote value, a console line) gets a clear error instead and never reaches an assertion.
//
// With ZESTRUN_FATAL_ASSERTS (the default build, and so every test) a failed assertion logs "ASSERT: file:line:
// condition: fix" and aborts. Without it (a build for players that must keep running) it logs the same line as an
// error, once per place, and the macro's value, false, lets the caller take its safe way out:
//
//   if (!ZESTRUN_ASSERT(popup, "...")) return;
#pragma once

namespace engine {

// Reports a failed assertion; aborts when assertions are fatal. Always returns false.
bool AssertFailed(const char* file, int line, const char* condition, const char* fix);

}  // namespace engine

#define ZESTRUN_ASSERT(condition, fix) \
    (static_cast<bool>(condition) ? true : ::engine::AssertFailed(__FILE__, __LINE__, #condition, fix))
