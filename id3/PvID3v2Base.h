#pragma once
// The tag engine's core in one include: stream, header, controller, frames.
#include "id3/PvId3Base.h"
#include "id3/PvId3Component.h"
#include "id3/PvId3Controller.h"
#include "id3/PvId3Enums.h"
#include "id3/PvId3Errors.h"
#include "id3/PvId3Frame.h"
#include "id3/PvId3Frames.h"
#include "id3/PvId3Header.h"
#include "id3/PvId3SkipFrame.h"
#include "id3/PvId3Stream.h"
