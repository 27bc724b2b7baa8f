#pragma once
// The credits screen: autorzy.txt rising from the bottom of the screen,
// headings (lines beginning with "!") in the larger font, and starting again
// from the bottom once the text has risen 5.2 screen heights.
#include "platform/os/text_list.h"

// The scroll after a frame of frameMs: +0.05 pixels a millisecond, back to 0
// once screenHeight - scroll falls below -4.2 x screenHeight.
double AdvanceCreditsScroll(double scroll, double frameMs, double screenHeight);

// Every non-empty line l centred at (0.2 W, H - scroll + l x 0.03 W), white
// with a shadow.
void DrawCredits(const os::TextList& lines, double scroll);
