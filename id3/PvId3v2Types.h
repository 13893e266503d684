#pragma once
// Frame identifiers, term tables and the enumerations shared across the tag engine.
#include "id3/PvId3Enums.h"
#include "id3/PvId3FrameIds.h"
#include "id3/PvId3Genres.h"
#include "id3/PvId3Languages.h"
#include "id3/PvId3TermFinder.h"
