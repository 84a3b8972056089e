#include "engine/system/vibration.h"

namespace engine {
namespace {

struct Record {
    VibrationBackend* backend = nullptr;
    int sinceTaken = 0;
    std::int64_t total = 0;
};

Record& State() {
    static Record record;
    return record;
}

}  // namespace

void Vibration::Vibrate() {
    Record& r = State();
    ++r.sinceTaken;
    ++r.total;
    if (r.backend) r.backend->Vibrate(kDefaultMilliseconds);
}

void Vibration::SetBackend(VibrationBackend* backend) { State().backend = backend; }

VibrationBackend* Vibration::backend() { return State().backend; }

int Vibration::TakeCount() {
    Record& r = State();
    const int count = r.sinceTaken;
    r.sinceTaken = 0;
    return count;
}

std::int64_t Vibration::total() { return State().total; }

}  // namespace engine
