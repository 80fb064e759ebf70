// Drawing the station list onto its window's 640 x 480 surface in the 8 x 16 text cells.
#pragma once

#include "screen/surface.h"
#include "stations/station_list.h"

namespace meridan {

// The text colour of a row of this status: bright on the air, dimmer for the others.
int status_colour(AirStatus status);
// The mark in the row's first cell: '*' on the air, '?' maybe, '+' later, '-' earlier,
// 'x' not on this day, a space otherwise.
char status_mark(AirStatus status);

// The mark in the row's second cell, beside the status, of a station logged lately.
inline constexpr char kLoggedMark = 'L';
// The mark in the row's third cell of a frequency the scan stopped on.
inline constexpr char kScanStopMark = 'S';

// The text of a row: mark, logged mark, kHz, short name, station, language, target, time, in fixed
// columns of the 80 cells.
std::string list_row_text(const StationRow& row);

// The whole window: the top line (view, filter, band, on the air only), the column headings,
// a page of rows from `top` with the cursor row on a blue ground, and the bottom line (rows
// shown of all rows; its right half is left free).
void draw_station_list(Surface& surface, const StationList& list);

}  // namespace meridan
