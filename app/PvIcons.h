#pragma once
// The window's image list: 27 icons of 16x16, told apart by index. Row states and case
// modes are these indices too.
#include <QIcon>

enum TPvIconIndex : int {
  iiNote = 0,         // row added
  iiGearRemove = 1,
  iiGearAdd = 2,
  iiRecycleBin = 3,
  iiCross = 4,        // row's file missing
  iiFolder = 5,
  iiGear = 6,
  iiInfo = 7,
  iiFolderNote = 8,
  iiMinus = 9,
  iiPlus = 10,
  iiBroom = 11,
  iiFloppy = 12,
  iiTextCaret = 13,
  iiHouse = 14,
  iiProperties = 15,
  iiPlay = 16,
  iiEditPage = 17,
  iiKeyboard = 18,
  iiTick = 19,        // row renamed
  iiLowerCase = 20,
  iiUpperCase = 21,
  iiCapitalWords = 22,
  iiKeepCase = 23,
  iiTemplates = 24,
  iiVariables = 25,
  iiFolderAdd = 26,
  iiCount = 27
};

// The same QIcon object for an index every time; a null icon outside the range.
const QIcon& PvIcon(int AIndex);
