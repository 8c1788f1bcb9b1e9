#pragma once
// Every screen the level flow, the top bar and the screen root call into.
#include "ui/credits.h"
#include "ui/level_packs_list.h"
#include "ui/level_select_menu.h"
#include "ui/options.h"
#include "ui/profiles.h"
#include "ui/rate_game.h"
#include "ui/social.h"
#include "ui/title_menu.h"
#include "ui/tutorial.h"
