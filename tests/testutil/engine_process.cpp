#include "testutil/engine_process.h"

// TODO(frontend): the child-process helper lands with the protocol tests.
