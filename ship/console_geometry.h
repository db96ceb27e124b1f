// Where the parts of the ship console lie on the 80x25 screen, and how the sector's 48 cells map onto
// the radar grid.
#pragma once

namespace vt {

namespace console {
// Viewscreen box (border included) and its interior.
constexpr int kViewLeft = 1, kViewRight = 35, kViewTop = 3, kViewBottom = 12;
constexpr int kInsideLeft = 2, kInsideRight = 34, kInsideTop = 4, kInsideBottom = 11;
// Stars live inside these bounds.
constexpr int kStarLeft = 3, kStarRight = 33, kStarTop = 4, kStarBottom = 11;
// Radar: title, box, cells.
constexpr int kRadarTitleColumn = 37, kRadarTitleRow = 3;
constexpr int kRadarBoxLeft = 37, kRadarBoxRight = 50, kRadarBoxTop = 4, kRadarBoxBottom = 9;
constexpr int kRadarLeft = 38, kRadarTop = 5;
constexpr int kSectorWidth = 12, kSectorHeight = 4, kSectorCells = 48;
constexpr int kSectorsPerGalaxy = 50, kGalaxies = 100;
// Indicators, class line, labels, values, galaxy name.
constexpr int kAlertColumn = 37, kAlertRow = 10, kShieldRow = 11;
constexpr int kClassColumn = 38, kClassRow = 12;
constexpr int kLabelRow = 13, kValueRow = 14, kGalaxyNameRow = 15;
constexpr int kStatusColumn = 52, kStatusTop = 3;
constexpr int kMessageRow1 = 16, kMessageRow2 = 17, kMessageRow3 = 18, kCommandRow = 19;
}  // namespace console

// A cell is valid in 1..48.
constexpr bool validCell(int cell) { return cell >= 1 && cell <= console::kSectorCells; }
// Screen column and row of radar cell n (1..48).
constexpr int radarColumn(int cell) { return console::kRadarLeft + (cell - 1) % console::kSectorWidth; }
constexpr int radarRow(int cell) { return console::kRadarTop + (cell - 1) / console::kSectorWidth; }

}  // namespace vt
