#include "lfloat.h"
