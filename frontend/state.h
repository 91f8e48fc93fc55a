#pragma once
#include <cmath>
#include <cstdint>
#include <string>

// The front end's program-wide variables, in one place. Names and types are the
// program's own: float is single precision, int16_t where a value is 16-bit.
// Every value starts at 0 or "" and is set by the stages that own it.
struct State {
  std::string PSPLIKE;
  std::string GETFIRSTLINEOFCLP;
  int32_t SOURCE_HANDLE = 0;
  float BENCHMARKMODE = 0;
  float FOXGIRLVEROFF = 0;
  float RATIO = 0;
  int16_t MAGSIZ = 0;
  int16_t MAGFACTOR = 0;
  float SCRLSTP = 0;
  float FRAMESPERSECOND = 0;
  float MAXX = 0;
  float I = 0;
  int32_t DEST_HANDLE = 0;
  int16_t S = 0;
  int16_t CN = 0;
  int32_t MSK = 0;
  int16_t FRAMEOFCIRCLE = 0;
  int32_t RET = 0;
  float TRG_HORIZONTALENDPOS = 0;
  float TRG_VERTICALENDPOS = 0;
  float SRC_HORIZONTALENDPOS = 0;
  float SRC_VERTICALENDPOS = 0;
  float DX1 = 0, DY1 = 0;
  float SX1 = 0, SY1 = 0;
  float FIELDLINELENPNG = 0;
  float LASTX = 0, LASTY = 0;
  uint64_t LASTHIT = 0;
  float STEPPING = 0;
  std::string TTF;
  float FNTSZ = 0;
  int32_t FNTHANDLET = 0;
  std::string L1, L1PRODUCT, L2, L3, L4;
  std::string L01, L02, L03, L04, L05, L06, L07, L08, L09;
  std::string L2L3;
  std::string L;
  float BUTTONDOWN1 = 0, BUTTONDOWN2 = 0, BUTTONDOWN3 = 0;
  float MWHEEL = 0;
  std::string WAITINGFORAKEY;
  int16_t ASIFITISINKEY = 0;
  float MOUSE_STARTX = 0, MOUSE_STARTY = 0;
  std::string KK;

  // Not one of the program's variables: the directory the program was started
  // from, noted before the platform moves to the program's own directory, so a
  // relative path typed on the command line can still name the user's file.
  std::string start_directory;
};

// A fractional value becomes an integer by rounding to nearest, halves to even
// (the default floating-point rounding mode).
inline int to_int(double v) { return static_cast<int>(std::nearbyint(v)); }
