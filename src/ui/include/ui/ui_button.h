#pragma once
// The icon button lives with the handles, which are made of it; screens
// include it from here.
#include "view/controllers/ui_button.h"
