// Moved to tests/support/x_server.h, where every folder's window tests find it.
#pragma once

#include "tests/support/x_server.h"
