#pragma once
// The progress interface lives in the foundation, below every reader.
#include "foundation/ProgressDisplay.h"
