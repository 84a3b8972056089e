// Start trace: with ZESTRUN_TRACE=1 in the environment, how long each phase of the start took, in the log.
//
// Each TracePhase call ends a phase and writes "TRACE: <phase> <ms> ms (at <ms> ms)": the time since the previous
// call and since the first, which is made as the program starts. Reads the steady clock for this readout only;
// nothing of the game sees it. Off (one test of a flag) without the variable.
#pragma once

#include <string_view>

namespace engine {

void TracePhase(std::string_view finished);  // `finished` names the phase that just ended
void TraceNote(std::string_view note);       // "TRACE: <note>", a part of the phase going on; the clock runs on
bool TraceEnabled();

}  // namespace engine
