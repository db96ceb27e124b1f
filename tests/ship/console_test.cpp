// The ship console as the local screen shows it: layout, radar, marker, forward scan, pictures,
// identification and the indicators.
#include "ship_fixture.h"
#include "ship/sector_display.h"
#include "store/player_file.h"

namespace vt {
namespace {

class Console : public ShipFixture {};

TEST_F(Console, DrawsEveryRegion) {
  putObject(ObjectKind::Port, 3, 10, 5);
  putObject(ObjectKind::Planet, 4, 10, 40, owner::kUnheldObjective);
  putObject(ObjectKind::Ship, 1, 10, 30);  // the player's own ship record: never drawn
  putObject(ObjectKind::Ship, 7, 10, 31);
  storeState().galaxy.at(10, 31).Cloaked = 1;
  storeState().galaxy.at(10, 44) = MapCell{9, ObjectKind::BlakHole, 0, 0};
  drawConsole(ctx);

  EXPECT_NE(row(1).find("V A N T R A"), std::string::npos);
  EXPECT_EQ(at(1, 3), 218);
  EXPECT_EQ(at(35, 3), 191);
  EXPECT_EQ(at(1, 12), 192);
  EXPECT_EQ(at(35, 12), 217);
  EXPECT_EQ(at(1, 7), 179);
  EXPECT_EQ(row(3, 37, 50), "\xB1\xB0Radar Scan\xB0\xB1");
  EXPECT_EQ(at(37, 4), 218);
  EXPECT_EQ(at(50, 9), 217);
  EXPECT_EQ(row(12, 38, 67), "Constitution Class Cruiser    ");
  EXPECT_EQ(row(13, 1, 10), "  Galaxy  ");
  EXPECT_EQ(row(3, 52, 71), " Status : Enterprise");
  EXPECT_EQ(row(4, 52, 79), " Fuel...          5000 Units");
  EXPECT_EQ(row(10, 52, 79).substr(0, 13), " Warp Engines");
  EXPECT_EQ(row(10, 67, 79), "Class 1   99%");
  EXPECT_EQ(row(14, 1, 27), "     5         10        20");
  EXPECT_EQ(row(10, 37, 50), " CRUISE MODE  ");
  EXPECT_EQ(row(11, 37, 50), " SHIELDS DOWN ");

  // Radar: port and planet icons, the primary objective in light red, nothing for the own ship, the
  // cloaked ship or the black hole; the heading glyph at the ship's cell.
  EXPECT_EQ(at(radarColumn(5), radarRow(5)), 246);
  EXPECT_EQ(attr(radarColumn(5), radarRow(5)) & 0x0F, 10);
  EXPECT_EQ(at(radarColumn(40), radarRow(40)), 236);
  EXPECT_EQ(attr(radarColumn(40), radarRow(40)) & 0x0F, 12);
  EXPECT_EQ(at(radarColumn(30), radarRow(30)), ' ');
  EXPECT_EQ(at(radarColumn(31), radarRow(31)), ' ');
  EXPECT_EQ(at(radarColumn(44), radarRow(44)), ' ');
  EXPECT_EQ(at(radarColumn(20), radarRow(20)), '>');
  EXPECT_EQ(attr(radarColumn(20), radarRow(20)), 0x0B);
}

TEST_F(Console, ForwardScanShowsTheNearestObjectAndIdentifiesIt) {
  installPictures();
  putObject(ObjectKind::Port, 3, 10, 21, owner::kFederation, 0, 1, 100, "Deep Nine");
  putObject(ObjectKind::Planet, 4, 10, 9);  // ahead-left: the port straight ahead wins
  drawConsole(ctx);
  const ViewedObject& v = shipView().viewed;
  EXPECT_TRUE(v.onScreen);
  EXPECT_EQ(v.kind, ObjectKind::Port);
  EXPECT_EQ(v.code, 8);
  EXPECT_TRUE(pictureShown());
  EXPECT_EQ(row(16).substr(0, 50), "Port Deep Nine Controlled by The Federation on Scr");
  // The scan records what is on screen for the commands that act on it.
  EXPECT_EQ(storeState().objectKind, ObjectKind::Port);
  EXPECT_EQ(storeState().object.RecordNo, 3);
  EXPECT_FALSE(controlsCurrentObject());
  storeState().object.Owner = 1;
  EXPECT_TRUE(controlsCurrentObject());

  // Turning away erases exactly the picture: the viewscreen holds only stars again.
  storeState().player.Heading = '2';
  forwardScan(ctx);
  EXPECT_FALSE(shipView().viewed.onScreen);
  EXPECT_EQ(storeState().objectKind, ObjectKind::None);
  EXPECT_FALSE(controlsCurrentObject());
  for (char ch : viewInside()) EXPECT_TRUE(ch == ' ' || ch == '.' || ch == '\n');
  EXPECT_EQ(row(16), std::string(80, ' '));
}

TEST_F(Console, ShipPicturesFollowTheClassAndHostileShipsRaiseTheAlert) {
  installPictures();
  storeState().players[2].PlayerNo = 2;
  putObject(ObjectKind::Ship, 8, 10, 22, owner::kKlingons, 0, 3);  // two cells ahead: code 2
  drawConsole(ctx);
  EXPECT_EQ(shipView().viewed.code, 2);
  EXPECT_EQ(shipView().viewed.block, 5);  // class 3 draws from sections 61..72
  EXPECT_EQ(shipView().attitude, ownerAttitude(owner::kKlingons));
  EXPECT_EQ(row(10, 37, 50), "  RED ALERT   ");
  // A second update at another red value draws nothing.
  sent.clear();
  shipView().attitude = -4;
  updateAlert(ctx);
  EXPECT_EQ(sent, "");
}

TEST_F(Console, AllianceLineOnlyForAlliancesOneToTwenty) {
  putObject(ObjectKind::Starbase, 3, 10, 21, 1, 4);
  storeState().player.Alliance = 4;
  drawConsole(ctx);
  EXPECT_EQ(row(17).substr(0, 10), "Alliance :");
  EXPECT_NE(row(17).find("(Yours)"), std::string::npos);
  putObject(ObjectKind::Starbase, 3, 10, 21, 1, 21);
  drawConsole(ctx);
  EXPECT_EQ(row(17), std::string(80, ' '));
}

TEST_F(Console, MissingPictureStillCountsAsOnScreen) {
  putDevice(ObjectKind::Mine, 2, 10, 21, 1);
  drawConsole(ctx);
  EXPECT_TRUE(shipView().viewed.onScreen);
  EXPECT_EQ(shipView().viewed.kind, ObjectKind::Mine);
  EXPECT_FALSE(pictureShown());
  EXPECT_NE(row(16).find("Deployed by"), std::string::npos);
}

TEST_F(Console, DamagedPictureNeverLeavesTheViewscreen) {
  std::string bad = "8\r\n" + std::string(200, '#') + "\r\n\x1b[2J\x1b[1;60HOUT\x1b[5A\x07\x1b[31mX\r\n";
  for (int i = 0; i < 12; ++i) bad += "\x1b[40C" + std::string(60, '@') + "\r\n";
  bad += "\xAB\xAC\r\n11\r\n" + std::string(300, ' ');  // an erase section without its end mark
  env.writeFile("Port.ans", bad);
  putObject(ObjectKind::Port, 3, 10, 21);
  drawConsole(ctx);
  auto outside = [&] {
    std::string s;
    for (int r = 1; r <= 24; ++r)
      for (int c = 1; c <= 80; ++c)
        if (!(c >= console::kInsideLeft && c <= console::kInsideRight && r >= console::kInsideTop &&
              r <= console::kInsideBottom))
          s += static_cast<char>(at(c, r));
    return s;
  };
  // Redraw the same picture and compare everything outside the viewscreen's interior with a console
  // drawn without the damaged file.
  const std::string withPicture = outside();
  EXPECT_TRUE(pictureShown());
  env.writeFile("Port.ans", "");
  drawConsole(ctx);
  EXPECT_EQ(outside(), withPicture);
}

TEST_F(Console, PositionOffTheGridGetsARandomCell) {
  for (uint16_t bad : {0, 49, 200, 65535}) {
    storeState().Position = bad;
    drawShipMarker(false, ctx);
    EXPECT_GE(storeState().Position, 1);
    EXPECT_LE(storeState().Position, 47);
    EXPECT_EQ(shipView().marker.column, radarColumn(storeState().Position));
  }
}

TEST_F(Console, StarsStayInTheViewscreen) {
  seedStars(shipView().stars);
  drawConsole(ctx);
  for (int i = 0; i < 40; ++i) advanceStars(ctx);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(starInside(shipView().stars.slots[i]));
  int dots = 0;
  for (int r = 1; r <= 24; ++r)
    for (int c = 1; c <= 36; ++c)  // the status panel's " Fuel..." lies further right
      if (at(c, r) == '.') {
        ++dots;
        EXPECT_TRUE(c >= 3 && c <= 33 && r >= 4 && r <= 11) << c << "," << r;
      }
  EXPECT_LE(dots, 6);
  EXPECT_GE(dots, 1);
}

}  // namespace
}  // namespace vt
