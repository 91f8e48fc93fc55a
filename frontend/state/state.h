#pragma once
#include <cmath>
#include <cstdint>
#include <string>

namespace state {

// The front end's program-wide variables, in one place. Names and types are the
// program's own: float is single precision, int16_t where a value is 16-bit.
// Every value starts at 0 or "" and is set by the stages that own it; each
// line says what a variable holds and which stage sets it.
struct State {
  // Start-up: the mode, the picture, the window's growth and the first view.
  std::string PSPLIKE;            // the program's directory with a trailing "/"; start-up
  std::string GETFIRSTLINEOFCLP;  // picture path candidate: command line, else the clipboard's first line; start-up
  float BENCHMARKMODE = 0;        // 1 in benchmark mode, 0 in picture-viewer mode; start-up
  float FOXGIRLVEROFF = 0;        // the default picture's first row to show (0 in viewer mode); start-up
  int32_t SOURCE_HANDLE = 0;      // the picture image, which scrolls and takes in the report; start-up
  float MAXX = 0;                 // growth size: the final canvas is (MAXX + 2) * 112 by MAXX * 70; start-up
  float I = 0;                    // growth step counter; start-up
  int32_t DEST_HANDLE = 0;        // the newest canvas image, the screen image once grown; start-up
  float TRG_HORIZONTALENDPOS = 0;  // last canvas column; start-up
  float TRG_VERTICALENDPOS = 0;    // last canvas row; start-up
  float SRC_HORIZONTALENDPOS = 0;  // last picture column; start-up
  float SRC_VERTICALENDPOS = 0;    // last picture row; start-up
  float DX1 = 0, DY1 = 0;          // canvas corner that receives the picture, (0, 0); start-up
  float SX1 = 0, SY1 = 0;          // picture pixel at the canvas's corner: the scroll position; start-up, loop
  std::string TTF;                 // report font file name, benchmark mode only; start-up
  float FNTSZ = 0;                 // report font size and basis of the report's row pitch (0 in viewer mode); start-up
  int32_t FNTHANDLET = 0;          // the report font's handle, -1 if it did not load; start-up

  // Magnifier: its settings, set at start-up, and the mask built there once.
  float RATIO = 0;             // screen-image pixels per picture pixel, given to MAGNIFY; start-up
  int16_t MAGSIZ = 0;          // magnifier size in pixels; start-up, the loop's wheel
  int16_t MAGFACTOR = 0;       // magnification, 1 (off) to 8; start-up, the loop's keys
  int16_t S = 0;               // side of the mask image: MAGSIZ at the build; mask build
  int16_t CN = 0;              // centre and radius of the mask's circle, S / 2 - 1; mask build
  int32_t MSK = 0;             // the mask image; mask build
  int16_t FRAMEOFCIRCLE = 0;   // non-zero: the mask gets its ring; mask build
  int32_t RET = 0;             // the ring image, freed at the end of the build; mask build

  // Loop: scrolling, pacing and the input being handled.
  float SCRLSTP = 0;           // scroll step in picture pixels; start-up, the loop's digit keys
  float FRAMESPERSECOND = 0;   // base rate of the loop's frame limit; start-up
  float FIELDLINELENPNG = 0;   // width of the status line's number fields; start-up
  float LASTX = 0, LASTY = 0;  // pointer position a drag is measured from; start-up, drag passes
  uint64_t LASTHIT = 0;        // EPOCHTIME of the last user action; start-up, the loop's activity marks
  float STEPPING = 0;          // activity level: 10 after input, 0 once idle; start-up, loop
  float BUTTONDOWN1 = 0;       // left button of the mouse message just read, -1 while down; loop
  float BUTTONDOWN2 = 0;       // right button, likewise; loop
  float BUTTONDOWN3 = 0;       // middle button, likewise; loop
  float MWHEEL = 0;            // wheel of the mouse message just read, -1, 0 or +1; loop
  std::string WAITINGFORAKEY;  // key text read by the latest wait pass; loop
  int16_t ASIFITISINKEY = 0;   // result of the latest Next mouse message of a wait or drag pass; loop
  float MOUSE_STARTX = 0, MOUSE_STARTY = 0;  // pointer position noted while hovering; loop
  std::string KK;              // key text being handled; loop

  // Probe: log lines read back by position, as the probe commands wrote them.
  std::string L1;         // system family (dmidecode type 1); probe
  std::string L1PRODUCT;  // system product name; probe
  std::string L2;         // memory type (dmidecode type 17); probe, cut by the machine report
  std::string L3;         // memory maker; probe, cut by the machine report
  std::string L4;         // configured memory speed; probe
  std::string L01;        // processor model name (lscpu); probe, read by the benchmark runs too
  std::string L02;        // threads per core; probe
  std::string L03;        // cores per socket; probe
  std::string L04;        // sockets; probe
  std::string L05;        // maximum clock; probe
  std::string L06;        // L1 data cache; probe
  std::string L07;        // L1 instruction cache; probe
  std::string L08;        // L2 cache; probe
  std::string L09;        // L3 cache, "L3 cache: NONE" when the log ends before it; probe

  // Report: the machine report and the benchmark runs.
  std::string L2L3;  // head of report row 3, "RAM Type/Manufacturer: "; machine report
  std::string L;     // a benchmark's last log line, cut to its result; benchmark runs
};

// A fractional value becomes an integer by rounding to nearest, halves to even
// (the default floating-point rounding mode).
inline int to_int(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace state
