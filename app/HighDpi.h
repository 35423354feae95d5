#pragma once

// Makes the fixed-geometry form scale as one on high-DPI screens: positions, sizes and fonts all
// by the screen's factor, unrounded. Qt 5's defaults would scale only the fonts and clip the
// labels. Must run before the QApplication is created.
void enableHighDpiScaling();
