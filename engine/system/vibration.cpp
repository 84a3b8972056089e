/*
 * Counts each vibration in the current run's record and passes it to the backend if one is set.
 * Without a record, calls do nothing and reads give null or zero.
 */
#include "engine/system/vibration.h"

#include "engine/core/engine.h"

namespace engine {
namespace {

VibrationRecord* Record() { return CurrentPart(&ServiceLinks::vibration); }

}  // namespace

void Vibration::Vibrate() {
    VibrationRecord* r = Record();
    if (!r) return;
    ++r->sinceTaken;
    ++r->total;
    if (r->backend) r->backend->Vibrate(kDefaultMilliseconds);
}

void Vibration::SetBackend(VibrationBackend* backend) {
    if (VibrationRecord* r = Record()) r->backend = backend;
}

VibrationBackend* Vibration::backend() {
    const VibrationRecord* r = Record();
    return r ? r->backend : nullptr;
}

int Vibration::TakeCount() {
    VibrationRecord* r = Record();
    if (!r) return 0;
    const int count = r->sinceTaken;
    // Only this counter restarts; total keeps counting for the whole run.
    r->sinceTaken = 0;
    return count;
}

std::int64_t Vibration::total() {
    const VibrationRecord* r = Record();
    return r ? r->total : 0;
}

}  // namespace engine
