// The log taken over by a test: kept off standard error while the test runs,
// and emptied of the lines logged before, so that what the test reads back
// with engine::TakeLogLines is what its own code logged. The log is the
// program's own, one for every test in it: the test hands it back (to
// standard error) when the QuietLog goes.
//
// A fixture makes it its last member: the lines its other members logged
// while they were made are gone when its own constructor and SetUp run.
#pragma once

#include "engine/core/log.h"

namespace testing_support {

class QuietLog final {
public:
    QuietLog() {
        engine::SetLogToStderr(false);
        engine::TakeLogLines();
    }
    ~QuietLog() { engine::SetLogToStderr(true); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace testing_support
