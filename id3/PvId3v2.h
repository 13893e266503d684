#pragma once
// The tag component with its accessors in one include.
#include "id3/PvID3v2Base.h"
#include "id3/PvId3Accessors.h"
#include "id3/PvId3AccessorsUser.h"
#include "id3/PvId3Pictures.h"
#include "id3/PvId3Tag.h"
