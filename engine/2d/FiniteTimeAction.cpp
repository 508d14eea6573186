#include "2d/FiniteTimeAction.h"

// FiniteTimeAction is header-only; this unit keeps the one-class-one-pair layout.
