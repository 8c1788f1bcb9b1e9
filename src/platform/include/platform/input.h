#pragma once
// Input lives in base (the shell above the platform takes key events too);
// kept here for the platform's own files.
#include "base/input.h"
