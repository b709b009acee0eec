#pragma once

namespace vz {

// How much larger the main window is drawn on a high-DPI screen, from the
// sum of the screen's horizontal and vertical pixels per inch: 1 below 194
// (96 x 96 is 192), 1.25 from 194, 1.5 from 242, 2 from 290. Every part of
// the skinned window (skin, buttons, display, list, panes, fonts) grows by
// the same factor, so the window looks as at 96 DPI, only larger. Pure.
double DpiScaleFactor(int dpiSum);

// A length of the 96-DPI layout at `scale`, rounded to whole pixels.
int ScaledLength(int length, double scale);

}  // namespace vz
