// The made programs' view: art that may be taller than the screen, a grid of
// pages joined into one picture, shown 80 x 25 at a row offset and a column
// offset, panned and scrolled with the keys until Esc. On art of 25 rows it
// does exactly what the strip's loop does; the shipped programs run that.
#pragma once

#include <cstdint>

#include "viewer/viewer_config.h"

namespace viewer {

// The whole life of a made program, as RunViewer with BuildArt and
// ArtScrollLoop; ends in EndProgram and never returns.
[[noreturn]] void RunArtViewer(const ViewerConfig& config);

// Clears the screen, hides the cursor, copies each record's cells into its
// working page and joins the grid of pages into config.strip: row r of the
// art comes from row r % 25 of the pages in row r / 25 of the grid, each
// giving the left part its column count asks for.
void BuildArt(const ViewerConfig& config);

// Shows the top left of the art and moves the view until Esc. Of the key
// bytes waiting at once only the last counts. Left and Right pan by the pan
// step, clamped, and redraw even where the clamp kept the view (as the
// strip's loop does); on art taller than the screen Up and Down move one row,
// PgUp and PgDn 25 rows up to the edges, Home to the first view and End to
// the last (the last 25 rows, the highest column offset). A key that cannot
// move the view, and every key but these, changes nothing and draws nothing.
void ArtScrollLoop(const ViewerConfig& config);

// Copies the 25 art rows from rowOffset on, 80 columns from columnOffset on,
// into the colour text buffer, with no comparison and no retrace wait.
void DrawView(const ViewerConfig& config, std::int16_t rowOffset, std::int16_t columnOffset);

}  // namespace viewer
